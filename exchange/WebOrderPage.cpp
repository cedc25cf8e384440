/*
 * Builds and writes the web order page. Three columns of the settings row, plus the Config
 * settings for the default form-mail service, feed WebOrderPageText, which assembles the HTML line
 * by line. AttributeText escapes every stored value that goes into an attribute.
 * CustomAddressFault gives the provider page a reason for a rejected custom address.
 * CreateWebOrderPageCommand asks for the path, loads the settings, checks the custom address and
 * only then writes the file through WriteTextFile.
 */
#include "exchange/WebOrderPage.h"

#include "exchange/FileCommands.h"
#include "exchange/core/TextFile.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/WebAddress.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MsgBox.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/core/TextLimits.h"
#include "shared/modMain.h"

#include <QDate>
#include <QStringList>

namespace {

// LoadWebOrderSettings uses only the first row this query returns.
const QString kSelectSql = QStringLiteral(
    "SELECT webbookingemail, webbookingproviderindex, webbookingprovidercustom FROM settings");

// The result is trimmed, so spaces around a stored value are not part of it.
QString StoredConfig(const char* key, const char* defaultValue) {
    return GetSetting(QString::fromLatin1(kSettingsAppName), QStringLiteral("Config"),
                      QString::fromLatin1(key), QString::fromUtf8(defaultValue))
        .trimmed();
}

// Text for a double-quoted attribute value: markup characters and quotes as
// entities, everything beyond ASCII as a numeric reference.
QString AttributeText(const QString& value) {
    QString out;
    // Working on code points rather than UTF-16 units means a character outside the BMP becomes
    // one reference. For example, U+1F600 becomes "&#128512;", not two surrogate references.
    const QList<uint> codes = value.toUcs4();
    for (const uint code : codes) {
        switch (code) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            // Control characters, DEL and everything beyond ASCII become decimal references: "é"
            // (233) becomes "&#233;", and a tab becomes "&#9;".
            if (code < 0x20 || code >= 0x7F)
                out += QStringLiteral("&#%1;").arg(code);
            else
                out += QChar(static_cast<char16_t>(code));
        }
    }
    return out;
}

// Appends the day, month and year drop-downs for one date. `prefix` names the fields, giving
// arrive_day, departure_month and so on, and also picks the slightly different closing lines of
// the two lists.
void AddDateLists(QStringList& lines, const QString& prefix, int firstYear) {
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    const bool arrival = prefix == u"arrive";
    lines << (arrival ? QStringLiteral("<SELECT NAME=\"arrive_day\">")
                      : QStringLiteral("<SELECT NAME=\"departure_day\">    "));
    // Day values are zero-padded and unquoted, so day 5 is "VALUE=05", while the shown text stays
    // "5".
    for (int day = 1; day <= 31; ++day)
        lines << QStringLiteral("           <OPTION VALUE=%1%2>%3")
                     .arg(day, 2, 10, QLatin1Char('0'))
                     .arg(day == 9 ? QString() : QStringLiteral(" "))
                     .arg(day);
    lines << QStringLiteral("       </SELECT>");
    lines << QStringLiteral("<SELECT NAME=\"%1_month\">").arg(prefix);
    // Month values are quoted and zero-padded ("01" to "12"), and the name comes from kMonths at
    // month - 1.
    for (int month = 1; month <= 12; ++month)
        lines << QStringLiteral("       <OPTION VALUE=\"%1\"%2>%3")
                     .arg(month, 2, 10, QLatin1Char('0'))
                     .arg(month == 12 ? QString() : QStringLiteral(" "))
                     .arg(QLatin1String(kMonths[month - 1]));
    lines << (arrival ? QStringLiteral("       </SELECT>") : QStringLiteral("</SELECT>"));
    lines << QStringLiteral("<SELECT NAME=\"%1_year\">").arg(prefix);
    // Three years are offered: with firstYear 2030 the list holds 2030, 2031 and 2032.
    for (int year = firstYear; year < firstYear + 3; ++year)
        lines << QStringLiteral("       <OPTION VALUE=\"%1\" >%1").arg(year);
    lines << QStringLiteral("</SELECT>");
}

} // namespace

QString FormMailServiceUrl() {
    const QString address = StoredConfig("FormMailServiceUrl", kDefaultFormMailServiceUrl);
    // A stored address that IsWebAddress rejects falls back to the built-in default, so the form
    // action is never an arbitrary setting.
    return IsWebAddress(address) ? address : QString::fromLatin1(kDefaultFormMailServiceUrl);
}

QString FormMailServiceName() {
    // Unlike the URL, the name is not validated; only trimming applies.
    return StoredConfig("FormMailServiceName", kDefaultFormMailServiceName);
}

bool LoadWebOrderSettings(WebOrderSettingsValues& values) {
    const Recordset row = DbConnection().OpenRecordset(kSelectSql);
    if (row.EOF())
        return false;
    // Everything is read into a local and copied at the end, so `values` changes only when the row
    // exists.
    WebOrderSettingsValues read;
    read.Email = NullToString(row.Fields("webbookingemail"));
    // Only 0 and 1 name a service; anything else would leave the page
    // without a form start, so it means the default.
    const Variant index = row.Fields("webbookingproviderindex");
    // A Null index and values such as 2 or -1 all become 0; only an exact 1 selects the custom
    // address.
    read.ProviderIndex = !index.isNull() && index.toLong() == 1 ? 1 : 0;
    read.ProviderCustom = NullToString(row.Fields("webbookingprovidercustom"));
    values = read;
    return true;
}

void StoreWebOrderSettings(const WebOrderSettingsValues& values) {
    // The length check runs before the UPDATE, so an overlong e-mail address stops the store
    // before anything is written.
    CheckTextLimits(DbConnection(), QStringLiteral("settings"),
                    {{QStringLiteral("webbookingemail"), QStringLiteral("Booking email address"),
                      values.Email}});
    // The UPDATE has no WHERE clause, so it sets these columns in every settings row. All three
    // values are bound rather than spliced into the SQL.
    DbConnection().Execute(
        QStringLiteral("UPDATE settings SET webbookingemail=?, webbookingproviderindex=?, "
                       "webbookingprovidercustom=?"),
        {values.Email, Variant(static_cast<long>(values.ProviderIndex)), values.ProviderCustom});
}

bool IsUsableCustomAddress(const QString& address) {
    // Empty counts as usable, because the form then posts back to the page itself.
    return address.isEmpty() || IsWebAddress(address);
}

QString CustomAddressFault(const QString& address) {
    if (IsUsableCustomAddress(address))
        return QString();
    const bool web = address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                     address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    if (!web)
        return QStringLiteral(
            "The custom provider must be a web address beginning with http:// or https://.");
    if (address.contains(u'"') || address.contains(u'<') || address.contains(u'>'))
        return QStringLiteral("The custom provider may not contain quotes or angle brackets "
                              "(\" < >). Remove them, or write them as %22, %3C and %3E.");
    return QStringLiteral("The custom provider is not a valid web address. Check it for spaces "
                          "and for a missing or mistyped host name.");
}

QString WebOrderPageText(const WebOrderSettingsValues& values, int firstYear) {
    // With index 1 the custom address is used as it is, even when empty; otherwise the default
    // service's URL is used.
    const QString action = values.ProviderIndex == 1 ? values.ProviderCustom : FormMailServiceUrl();
    // The escaped address fills both your_email_address and your_name.
    const QString email = AttributeText(values.Email);
    QStringList lines;
    lines << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>")
          << QStringLiteral("<TITLE>Online Booking Form</TITLE>") << QStringLiteral("</HEAD>")
          << QString() << QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\">")
          << QStringLiteral("<FORM action=\"%1\" method=\"POST\">").arg(AttributeText(action))
          << QStringLiteral("&nbsp;<br>") << QString()
          << QStringLiteral("<center><b>Please complete the form below to make an online "
                            "booking.</b></center>")
          << QString() << QStringLiteral("<H3><CENTER>") << QString();
    // %1 takes the field name and %2 the value; only the action and the e-mail are escaped, and
    // the other values are fixed text.
    const QString hidden = QStringLiteral("<INPUT TYPE=\"hidden\" NAME=\"%1\" VALUE=\"%2\">");
    const QList<std::pair<const char*, QString>> fields = {
        {"your_email_address", email},
        {"your_name", email},
        {"email_subject_line", QStringLiteral("Online Booking Request")},
        {"required_fields", QStringLiteral("your_email_address")},
        {"thank_you_title", QStringLiteral("Thank you for your booking")},
        {"return_link_url", QString()},
        {"return_link_name", QStringLiteral("Go Back")},
        {"background_color", QStringLiteral("#FFFFFF")},
        {"text_color", QStringLiteral("#000000")},
        {"link_color", QStringLiteral("#0000FF")},
        {"visited_link_color", QStringLiteral("#8000FF")},
        {"active_link_color", QStringLiteral("#0000FF")},
    };
    // Each hidden field is followed by an empty line.
    for (const auto& [name, value] : fields)
        lines << hidden.arg(QLatin1String(name), value) << QString();
    lines << QStringLiteral("</CENTER></H3>") << QString()
          << QStringLiteral("<BLOCKQUOTE><P><TABLE BORDER=0 CELLSPACING=0> ")
          << QStringLiteral("<TR>") << QStringLiteral("<TD WIDTH=116>")
          << QStringLiteral("<H4>Arrival date:</H4>") << QStringLiteral("</TD><TD>")
          << QStringLiteral("<H4>");
    AddDateLists(lines, QStringLiteral("arrive"), firstYear);
    lines << QString() << QStringLiteral("</H4>") << QString() << QStringLiteral("</TD></TR>")
          << QStringLiteral("<TR>") << QString() << QStringLiteral("<TD WIDTH=116>")
          << QStringLiteral("<H4>Departure date:</H4>") << QStringLiteral("</TD><TD>")
          << QStringLiteral("<H4>");
    AddDateLists(lines, QStringLiteral("departure"), firstYear);
    lines << QStringLiteral("</H4>") << QStringLiteral("</TD></TR>") << QStringLiteral("<TR>")
          << QStringLiteral("<TD WIDTH=116>") << QStringLiteral("<H4>Your name:</H4>")
          << QStringLiteral("</TD><TD>")
          << QStringLiteral(
                 "<H4><INPUT TYPE=\"text\" NAME=\"visitor_name\" VALUE=\"\" SIZE=50></H4>")
          << QStringLiteral("</TD></TR>") << QStringLiteral("<TR>")
          << QStringLiteral("<TD WIDTH=116>") << QStringLiteral("<H4>Your email address:</H4>")
          << QStringLiteral("</TD><TD>")
          << QStringLiteral("<H4><INPUT TYPE=\"text\" NAME=\"visitor_email_address\" VALUE=\"\" "
                            "SIZE=50></H4>")
          << QStringLiteral("</TD></TR>") << QStringLiteral("</TABLE></P>")
          << QStringLiteral("<BLOCKQUOTE><H4>Any comments?</H4>")
          << QStringLiteral("<P><TEXTAREA NAME=\"Comment\" ROWS=5 COLS=50></TEXTAREA></P>")
          << QStringLiteral("</BLOCKQUOTE>") << QStringLiteral("<H4>&nbsp;</H4>")
          << QStringLiteral("<BLOCKQUOTE><P><INPUT TYPE=\"submit\" NAME=\"Submit\" "
                            "VALUE=\"Submit\">&nbsp;&nbsp;<INPUT TYPE=\"reset\" "
                            "VALUE=\"Reset\"></P></BLOCKQUOTE>")
          << QStringLiteral("<P>&nbsp;</P>") << QStringLiteral("</FORM>")
          << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    // The trailing CR LF ends the last line too, so every line ends with CR LF.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Cancelling the dialog returns before the settings are read, and a missing settings row also
// returns without any message. In both cases the file is not touched.
void CreateWebOrderPageCommand() {
    const QString path =
        ChooseFileToWrite(QStringLiteral("HTML (*.html)|*.html|HTM (*.htm)|*.htm"));
    if (path.isEmpty())
        return;
    // The settings are read before the file is touched: without them the
    // old file stays as it was.
    WebOrderSettingsValues settings;
    if (!LoadWebOrderSettings(settings))
        return;
    // This repeats the provider page's rule at write time, so a stored unusable address is
    // reported instead of written into the form.
    if (settings.ProviderIndex == 1 && !IsUsableCustomAddress(settings.ProviderCustom)) {
        MsgBox(QStringLiteral("The custom provider is not a web address. Run Configure Web "
                              "Orders and enter an address beginning with http:// or https://."),
               vbCritical);
        return;
    }
    // The year lists start at the current year.
    ShowFileWriteOutcome(
        WriteTextFile(path, WebOrderPageText(settings, QDate::currentDate().year())),
        QStringLiteral("Unable to write to file ") + path + QStringLiteral("."));
}
