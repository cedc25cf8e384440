#pragma once

#include <QString>

// The secondary sales tax as the settings row holds it. The tax store reads
// it; the invoice's figures and the printed invoice are handed it.
struct SecondTax {
    bool enable = false;
    double percentage = 0;
    QString name;
    bool operator==(const SecondTax& other) const = default;
};
