/*
 * Reads the stock look-up command line into LookupOptions and returns an Indonesian error text for
 * the first problem found. Each "--name value" or "--name=value" is checked against the table of
 * known options and allowed values, rejected if repeated, and then passed to applyValue, which
 * sets fields on a local copy. The copy is written to the caller only after every argument and the
 * rules between options pass, so a failure leaves the caller's options unchanged. With --help or
 * --version, the rules between options are skipped.
 */
#include "cli/LookupOptions.h"

#include "records/ConnectionSet.h"

#include <QHash>
#include <QRegularExpression>

namespace
{

// Options that take a value, with the values they allow (empty: any text).
const QHash<QString, QStringList>& valueOptions()
{
    // The static table is built once, on first use. Every option here takes a value, and an empty
    // list allows any text.
    static const QHash<QString, QStringList> options{
        {QStringLiteral("desc"), {}},
        {QStringLiteral("code"), {}},
        {QStringLiteral("type"), {}},
        {QStringLiteral("source"),
         QStringList{QStringLiteral("krt"), QStringLiteral("all"), QStringLiteral("old")}},
        {QStringLiteral("code-class"),
         QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("sort"), QStringList{QStringLiteral("desc"), QStringLiteral("code")}},
        {QStringLiteral("nik"), {}},
        {QStringLiteral("format"),
         QStringList{QStringLiteral("table"), QStringLiteral("csv"), QStringLiteral("json")}},
        {QStringLiteral("server"), {}},
    };
    return options;
}

QString applyValue(const QString& name, const QString& value, LookupOptions* o)
{
    // The three search options share one field and one text. Only one of them gets here, because
    // parseLookupOptions rejects any other count.
    if (name == QLatin1String("desc") || name == QLatin1String("code") ||
        name == QLatin1String("type")) {
        o->search.field = name == QLatin1String("desc")   ? SearchField::Description
                          : name == QLatin1String("code") ? SearchField::Code
                                                          : SearchField::Type;
        o->search.text = value;
    } else if (name == QLatin1String("source")) {
        // Values have already been checked against the allowed list, so the last branch is reached
        // only for "all".
        o->search.source = value == QLatin1String("krt")   ? StockSource::KrtOnly
                           : value == QLatin1String("old") ? StockSource::OldStock
                                                           : StockSource::AllCompanies;
    } else if (name == QLatin1String("code-class")) {
        // The value has already been checked as 0, 1 or 2 before codeClassForEntry gets it.
        o->search.codeClass = codeClassForEntry(value.toInt());
    } else if (name == QLatin1String("sort")) {
        o->search.sort = value == QLatin1String("code") ? SortOrder::Code : SortOrder::Description;
    } else if (name == QLatin1String("nik")) {
        o->nik = value;
    } else if (name == QLatin1String("format")) {
        o->format = value == QLatin1String("csv")    ? OutputFormat::Csv
                    : value == QLatin1String("json") ? OutputFormat::Json
                                                     : OutputFormat::Table;
    } else if (name == QLatin1String("server")) {
        // The pattern matches a host with no slash or whitespace, optionally followed by a slash
        // and one to five digits. "db1/3051" gives host db1 and port 3051, while "db1" alone takes
        // ConnectionSet::kRemotePort.
        static const QRegularExpression form(QStringLiteral("^([^/\\s]+)(?:/(\\d{1,5}))?$"));
        const QRegularExpressionMatch m = form.match(value);
        const int port =
            m.captured(2).isEmpty() ? ConnectionSet::kRemotePort : m.captured(2).toInt();
        // Five digits allow up to 99999, so the range check is what turns away values such as 0 or
        // 70000. A value that does not match at all, such as "a/b", fails on hasMatch.
        if (!m.hasMatch() || port < 1 || port > 65535)
            return QStringLiteral("--server menerima HOST atau HOST/PORT, bukan \"%1\"").arg(value);
        o->server = m.captured(1);
        o->serverPort = port;
    }
    return {};
}

} // namespace

QString parseLookupOptions(const QStringList& arguments, LookupOptions* options)
{
    LookupOptions o;
    QStringList seen;
    int filters = 0;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Help does not end the loop, so a later bad argument still returns an error.
            o.help = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            o.version = true;
            continue;
        }
        // Option values are consumed by the ++i below, so any bare word that reaches this point is
        // rejected.
        if (!arg.startsWith(QLatin1String("--")))
            return QStringLiteral("argumen tidak dikenal: \"%1\"").arg(arg);
        QString name = arg.mid(2);
        QString value;
        bool hasValue = false;
        // The split is at the first '=', so "--desc=a=b" searches for "a=b". An empty text after
        // '=' still counts as given.
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }
        if (!valueOptions().contains(name))
            return QStringLiteral("opsi tidak dikenal: --%1").arg(name);
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("--%1 memerlukan nilai").arg(name);
            // The next argument is taken as the value even when it starts with "--".
            value = arguments[++i];
        }
        // The check comes after the value is read. "--sort code --sort code" fails even though
        // both values are the same.
        if (seen.contains(name))
            return QStringLiteral("--%1 diberikan lebih dari sekali").arg(name);
        seen << name;
        const QStringList allowed = valueOptions().value(name);
        if (!allowed.isEmpty() && !allowed.contains(value))
            return QStringLiteral("--%1 menerima %2, bukan \"%3\"")
                .arg(name, allowed.join(QLatin1Char('|')), value);
        if (name == QLatin1String("desc") || name == QLatin1String("code") ||
            name == QLatin1String("type"))
            ++filters;
        if (const QString error = applyValue(name, value, &o); !error.isEmpty())
            return error;
    }
    // These rules apply only to a real look-up. Exactly one search option is required, and --nik
    // must be non-empty.
    if (!o.help && !o.version) {
        if (filters != 1)
            return QStringLiteral("berikan tepat satu dari --desc, --code, --type");
        // A look-up is a login: the user's rights decide what it may show.
        if (o.nik.isEmpty())
            return QStringLiteral("--nik wajib: cek stok hanya untuk user yang terdaftar");
        // Searching by type is refused unless the source is the old stock.
        if (o.search.field == SearchField::Type && o.search.source != StockSource::OldStock)
            return QStringLiteral("--type hanya untuk --source old");
        // searchAccepted decides which combinations of field and source need the minimum text
        // length. The message quotes kMinSearchLength.
        if (!searchAccepted(o.search.field, o.search.source, o.search.text))
            return QStringLiteral("teks pencarian minimal %1 karakter untuk sumber ini")
                .arg(kMinSearchLength);
    }
    *options = o;
    return {};
}

// The help text for the look-up command, in Indonesian.
QString lookupUsage()
{
    return QStringLiteral(
        "Pemakaian: vidarera-stock (--desc TEKS | --code TEKS | --type TEKS) --nik NIK\n"
        "                          [--source krt|all|old] [--code-class 0|1|2]\n"
        "                          [--sort desc|code]\n"
        "                          [--format table|csv|json] [--server HOST[/PORT]]\n"
        "\n"
        "Cek stok seperti jendela Vid Arera, hasilnya ke keluaran standar.\n"
        "\n"
        "  --desc TEKS        cari di deskripsi barang\n"
        "  --code TEKS        cari di kode barang\n"
        "  --type TEKS        cari di tipe barang (hanya --source old)\n"
        "  --source           krt: KRT saja; all: KRT, SOKA, KW (bawaan); old: OLD STOCK\n"
        "  --code-class       0: kode 3,5,7,9 (bawaan); 1: semua kode; 2: kode 1 saja\n"
        "  --sort             desc: urut deskripsi (bawaan); code: urut kode\n"
        "  --nik NIK          wajib: NIK user yang terdaftar; hak user itu berlaku seperti\n"
        "                     di jendela: OLD STOCK hanya dengan hak Old Stock, kolom\n"
        "                     Harga Beli dan HPP hanya dengan hak harga\n"
        "  --format           table (bawaan), csv atau json; teks UTF-8, angka tanpa\n"
        "                     pemisah ribuan\n"
        "  --server HOST[/PORT]\n"
        "                     server database ini (port bawaan 3015) dan bukan server\n"
        "                     pilihan dari Config.ini\n"
        "  --help, --version\n"
        "\n"
        "Teks pencarian minimal 3 karakter, kecuali --desc/--code dengan --source krt\n"
        "dan --type dengan --source old. Server, batas waktu koneksi dan set karakter\n"
        "dibaca dari bagian [Server] Config.ini yang sama dengan program Vid Arera.\n"
        "\n"
        "Status keluar: 0 ada baris, 1 tidak ada baris, 2 pemakaian salah, NIK tidak\n"
        "dikenal atau tanpa hak, 3 kesalahan database (pesannya di keluaran galat).\n");
}
