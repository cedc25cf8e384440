#pragma once

#include <QString>
#include <QtGlobal>

// The web order page: an HTML page with an order request form that posts to
// an outside form-to-mail service, and the three settings it is made from.

// The web order columns of the settings row.
struct WebOrderSettingsValues {
    QString Email;            // receives the requests; empty when not set
    qint16 ProviderIndex = 0; // 0 the default service, 1 the custom address
    QString ProviderCustom;   // the custom form action address, kept when unused
};

// The default service: settings "FormMailServiceUrl" (a web address; any
// other value counts as missing) and "FormMailServiceName" of section "Config".
inline constexpr char kDefaultFormMailServiceUrl[] = "https://forms.velmora.example/formmail";
inline constexpr char kDefaultFormMailServiceName[] = "Velmora FormMail";
QString FormMailServiceUrl();
QString FormMailServiceName();

// Fills `values` from the settings row; an index that is neither 0 nor 1
// (Null included) reads as 0. False, `values` unchanged, without a row.
bool LoadWebOrderSettings(WebOrderSettingsValues& values);
// Writes the three columns in one statement, every value bound. Throws
// DbError with nothing changed, an e-mail address longer than its column
// before anything is written.
void StoreWebOrderSettings(const WebOrderSettingsValues& values);

// A custom action address the page may carry: empty (the form posts back to
// the page itself) or a web address.
bool IsUsableCustomAddress(const QString& address);
// What is wrong with a custom action address, as the provider page says it;
// empty when the address is usable.
QString CustomAddressFault(const QString& address);

// The page's whole text, every line ended by CR LF. Every stored value is
// HTML-escaped (characters beyond ASCII as numeric references, so the page
// reads the same in any encoding); the year lists offer `firstYear` and the
// two years after it.
QString WebOrderPageText(const WebOrderSettingsValues& values, int firstYear);

// The page writer: asks for the file in the save dialog, reads the settings
// and only then replaces the file, whole, with the page for this year. A
// custom address that is no web address, or a file that cannot be written, is
// reported and leaves any old file as it was.
void CreateWebOrderPageCommand();
