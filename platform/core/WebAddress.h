#pragma once

#include <QString>

// True for an http or https address with a host: the only kind of address the
// program opens or writes into a page, so that a stored or typed value can
// never start a program, open a file or run script.
bool IsWebAddress(const QString& address);
