/*
 * Turns the kvtcount-cli argument list into a CliOptions, checking each value as it is read, and
 * builds the help and version texts. SetFieldByName finds a settings field by its name and sets it
 * from text. The parser calls it on a throwaway Settings to vet --set and --format values at parse
 * time, while the real changes are only recorded in order for later. settableFields generates the
 * part of the help that lists the fields the command line may change, wrapped to a fixed width.
 * ParseCliArguments makes one left-to-right pass over the arguments, then rejects combinations of
 * options that cannot go together.
 */
#include "cli_options.h"

#include "settings/settings_fields.h"

// A field that exists but is not marked onCommandLine gets the same "unknown" error as a missing
// one, so the command line cannot reach it.
QString SetFieldByName(Settings& settings, const QString& name, const QString& value)
{
    const SettingsField* field = findSettingsField(name);
    if (!field || !field->onCommandLine)
        return QStringLiteral("unknown settings field '%1'").arg(name);
    return setFieldFromText(settings, *field, value);
}

namespace {

// The fields --set takes and their values, a few to a line under the option.
QString settableFields()
{
    // Twenty-two spaces is the column where option descriptions start in the help ("  --set
    // NAME=VALUE    " is 22 characters long). kWidth caps a whole printed line, indent included.
    const QString indent(22, QLatin1Char(' '));
    constexpr qsizetype kWidth = 96;
    QString text;
    QString line;
    for (const SettingsField& field : settingsFields()) {
        if (!field.onCommandLine)
            continue;
        QString item = QLatin1String(field.name);
        // A Check field shows as NAME=0|1 and a Text field as NAME=TEXT. Any other field shows its
        // range, e.g. low 0 and high 9 give NAME=0..9.
        if (field.type == FieldType::Check)
            item += QStringLiteral("=0|1");
        else if (field.type == FieldType::Text)
            item += QStringLiteral("=TEXT");
        else
            item += QStringLiteral("=%1..%2").arg(field.low).arg(field.high);
        // Before an item is added, the line is flushed if the indent, the line, a separating space
        // and the item together would pass 96. Example: 22 + 60 + 1 + 15 = 98, so the item starts
        // a new line. The first item of a line is always placed, so an overlong item stands alone.
        if (!line.isEmpty() && indent.size() + line.size() + 1 + item.size() > kWidth) {
            text += indent + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + item;
    }
    // The last line is always emitted, so with no settable field at all the result is one line
    // holding only the indent.
    return text + indent + line + QLatin1Char('\n');
}

} // namespace

// The generated field list is spliced between two fixed texts so that it sits directly under the
// --set line.
QString CliUsage()
{
    return QStringLiteral(
               "Usage: kvtcount-cli [options] INPUT...\n"
               "Counts how often each distinct word occurs in INPUT and lists the words.\n"
               "Several inputs are counted into one list; a folder stands for the files in it\n"
               "and its subfolders that the program reads, in name order; - reads standard "
               "input.\n"
               "\n"
               "  -o, --output FILE   write the listing to FILE (txt or csv) as the desktop "
               "program does\n"
               "  --settings FILE     start from a settings file (kvt.usr, *.kvt)\n"
               "  --set NAME=VALUE    set one settings field (repeatable; applied after "
               "--settings):\n") +
           settableFields() +
           QStringLiteral(
               "                      WordOrder: 0 by frequency, 1 alphabetical\n"
               "  --order frequency|alphabetical\n"
               "  --format N          display format 0..9 (the window's layouts)\n"
               "  --format tsv|csv|json   a list for programs: rank, word, frequency,\n"
               "                      percent, per_million; UTF-8, numbers with a "
               "point and two\n"
               "                      decimals; TSV and CSV quoted as RFC 4180 asks, "
               "JSON an array\n"
               "                      of objects\n"
               "  --top N             only the first N words of the list, in its order\n"
               "  --phrases N         list phrases of N words (2..5) in place of "
               "words: words in a row\n"
               "                      within a sentence, joined by single spaces; a "
               "sentence ends at\n"
               "                      . ! ? ; : , a paragraph break or markup; a word "
               "not counted (words\n"
               "                      to ignore, common words, short words, dropped "
               "by the rules)\n"
               "                      ends a phrase too\n"
               "  --percent           show frequencies also as percent\n"
               "  --commas            comma-separated layout\n"
               "  --encoding auto|ansi|utf8   how to decode a text file (default auto)\n"
               "  --common-words FILE ignore the words of a common-words file\n"
               "  --jobs N            threads counting side by side: a big text file in "
               "chunks,\n"
               "                      several inputs shared out (default: one per core;\n"
               "                      the list is the same)\n"
               "  --concordance WORD  every occurrence of WORD (as the list shows it) "
               "in its context,\n"
               "                      in place of the list: tab-separated lines "
               "with a header,\n"
               "                      file, line, left, word, right\n"
               "  --context N         characters of context on each side (default "
               "40)\n"
               "  --stats             statistics of the listed words in place of the "
               "list:\n"
               "                      tokens, types, ratios, hapax legomena, word "
               "lengths\n"
               "  -q, --quiet         print only errors and refusals on standard "
               "error: no counters,\n"
               "                      no texts of the questions answered (encoding, "
               "large input,\n"
               "                      big document, overwriting), no notes or advice "
               "(common words\n"
               "                      loaded, line ends); still printed: an input "
               "skipped, and that\n"
               "                      no word is left to list when the output file "
               "is not written\n"
               "  --map               write the partial counts of the inputs to the -o "
               "file (a part)\n"
               "                      in place of a listing (docs/partial-counts.md)\n"
               "  --merge             the inputs are parts: add them up and list them "
               "as one run\n"
               "                      over all their inputs would (with --map: write "
               "one part)\n"
               "  -h, --help          show this help\n"
               "  --version           show the program's version\n"
               "\n"
               "Exit status: 0 when the words were listed; 1 when the input or the "
               "output file was\n"
               "refused (the message says why); 2 on a usage error; 3 when the output "
               "file could not\n"
               "be written (an earlier file of that name is left as it was); 4 when "
               "the words were\n"
               "listed but an input was skipped (it could not be read; the message "
               "says why).\n");
}

// KVT_VERSION is joined to the adjacent literals at compile time, so it must expand to a string
// literal.
QString CliVersion()
{
    return QStringLiteral("kvtcount-cli (kvtcount) " KVT_VERSION "\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Errors return at once, so options may be left partly filled. Single-valued options such as -o
// keep the last value given. --set, --order, --format N, --percent and --commas instead append to
// sets, which preserves their command-line order.
QString ParseCliArguments(const QStringList& arguments, CliOptions& options)
{
    // Consumes the next argument and advances i past it, so a value is never read as an option or
    // an input; "-o -" makes "-" the output.
    auto takeValue = [&](qsizetype& i, const QString& option, QString& value) -> QString {
        if (i + 1 >= arguments.size())
            return QStringLiteral("option %1 needs a value").arg(option);
        value = arguments.at(++i);
        return QString();
    };

    bool endOfOptions = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        QString inlineValue;
        bool hasInline = false;
        // Only long options are split, at the first '=': "--set=A=B" gives the option "--set" with
        // the value "A=B". "-o=x" is not split and ends up as an unknown option. After "--",
        // "--x=y" stays an input.
        if (!endOfOptions && arg.startsWith(QLatin1String("--")) &&
            arg.contains(QLatin1Char('='))) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            inlineValue = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasInline = true;
        }
        // An inline value wins over the next argument. The lambda captures i by reference, so
        // takeValue's increment also moves this loop past the consumed value.
        auto value = [&](QString& out) -> QString {
            if (hasInline) {
                out = inlineValue;
                return QString();
            }
            return takeValue(i, arg, out);
        };
        QString v;
        QString error;
        // Once endOfOptions is set, everything is an input, including a second "--". A lone "-" is
        // standard input, not an option.
        if (endOfOptions || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            options.inputs.append(arg);
        } else if (arg == QLatin1String("--")) {
            endOfOptions = true;
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (!(error = value(options.output)).isEmpty())
                return error;
        } else if (arg == QLatin1String("--settings")) {
            if (!(error = value(options.settingsFile)).isEmpty())
                return error;
        } else if (arg == QLatin1String("--common-words")) {
            if (!(error = value(options.commonWordsFile)).isEmpty())
                return error;
        } else if (arg == QLatin1String("--set")) {
            if (!(error = value(v)).isEmpty())
                return error;
            // eq of -1 means there is no '=', and eq of 0 means the name is empty; both are
            // refused. "A=" passes here with an empty value if the field accepts it.
            const qsizetype eq = v.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return QStringLiteral("--set needs NAME=VALUE, got '%1'").arg(v);
            const QString name = v.left(eq);
            // The probe is discarded. It only makes a bad name or value fail now, as a usage
            // error, before any settings file is read.
            Settings probe;
            const QString fieldError = SetFieldByName(probe, name, v.mid(eq + 1));
            if (!fieldError.isEmpty())
                return QStringLiteral("--set: %1").arg(fieldError);
            options.sets.append({name, v.mid(eq + 1)});
        } else if (arg == QLatin1String("--order")) {
            if (!(error = value(v)).isEmpty())
                return error;
            // --order records a WordOrder change in sets, alongside any --set WordOrder, so
            // whichever comes later on the command line wins.
            if (v == QLatin1String("frequency"))
                options.sets.append({QStringLiteral("WordOrder"), QStringLiteral("0")});
            else if (v == QLatin1String("alphabetical"))
                options.sets.append({QStringLiteral("WordOrder"), QStringLiteral("1")});
            else
                return QStringLiteral(
                           "invalid value '%1' for --order (expected frequency or alphabetical)")
                    .arg(v);
        } else if (arg == QLatin1String("--format")) {
            if (!(error = value(v)).isEmpty())
                return error;
            // The last --format given decides between a layout and a machine-readable list.
            options.exportFormat = ExportFormatNamed(v);
            // A named list format skips the layout check. For a layout number, the assignment
            // above has already cleared any earlier tsv/csv/json.
            if (options.exportFormat)
                continue;
            Settings probe;
            if (!SetFieldByName(probe, QStringLiteral("DisplayFormat"), v).isEmpty())
                return QStringLiteral(
                           "invalid value '%1' for --format (expected 0..9, tsv, csv or json)")
                    .arg(v);
            options.sets.append({QStringLiteral("DisplayFormat"), v.trimmed()});
        } else if (arg == QLatin1String("--top")) {
            if (!(error = value(v)).isEmpty())
                return error;
            bool number = false;
            // toInt fails on text and on an empty value. A top below 1 is refused, which keeps 0
            // for "list all words".
            const int top = v.toInt(&number);
            if (!number || top < 1)
                return QStringLiteral("invalid value '%1' for --top (expected a number from 1)")
                    .arg(v);
            options.top = top;
        } else if (arg == QLatin1String("--jobs")) {
            if (!(error = value(v)).isEmpty())
                return error;
            bool number = false;
            const int jobs = v.toInt(&number);
            // The range is 1 to 1024, so the default 0 (one thread per core) cannot be given
            // explicitly.
            if (!number || jobs < 1 || jobs > 1024)
                return QStringLiteral(
                           "invalid value '%1' for --jobs (expected a number from 1 to 1024)")
                    .arg(v);
            options.jobs = jobs;
        } else if (arg == QLatin1String("--phrases")) {
            if (!(error = value(v)).isEmpty())
                return error;
            bool number = false;
            const int words = v.toInt(&number);
            if (!number || words < 2 || words > 5)
                return QStringLiteral("invalid value '%1' for --phrases (expected 2..5)").arg(v);
            options.phrases = words;
        } else if (arg == QLatin1String("--percent")) {
            options.sets.append({QStringLiteral("ShowPerCent"), QStringLiteral("1")});
        } else if (arg == QLatin1String("--commas")) {
            options.sets.append({QStringLiteral("OutputWithCommas"), QStringLiteral("1")});
        } else if (arg == QLatin1String("--encoding")) {
            if (!(error = value(v)).isEmpty())
                return error;
            if (v == QLatin1String("auto"))
                options.encoding = CliOptions::Encoding::Auto;
            else if (v == QLatin1String("ansi"))
                options.encoding = CliOptions::Encoding::Ansi;
            else if (v == QLatin1String("utf8"))
                options.encoding = CliOptions::Encoding::Utf8;
            else
                return QStringLiteral(
                           "invalid value '%1' for --encoding (expected auto, ansi or utf8)")
                    .arg(v);
        } else if (arg == QLatin1String("-q") || arg == QLatin1String("--quiet")) {
            options.quiet = true;
        } else if (arg == QLatin1String("--map")) {
            options.map = true;
        } else if (arg == QLatin1String("--merge")) {
            options.merge = true;
        } else if (arg == QLatin1String("--concordance")) {
            if (!(error = value(options.concordance)).isEmpty())
                return error;
            if (options.concordance.trimmed().isEmpty())
                return QStringLiteral("--concordance needs a word");
        } else if (arg == QLatin1String("--context")) {
            if (!(error = value(v)).isEmpty())
                return error;
            bool number = false;
            // The value is stored before it is checked, but an error ends parsing anyway.
            options.context = v.toInt(&number);
            if (!number || options.context < 0 || options.context > 1000)
                return QStringLiteral(
                           "invalid value '%1' for --context (expected a number from 0 to 1000)")
                    .arg(v);
        } else if (arg == QLatin1String("--stats")) {
            options.stats = true;
        } else {
            return QStringLiteral("unknown option '%1'").arg(arg);
        }
        // Flags are checked only after their branch has run: "--percent=1" has already recorded
        // its set, but the error stops the run. "-q" never reaches this check because short
        // options are not split at '='.
        if (hasInline && (arg == QLatin1String("--percent") || arg == QLatin1String("--commas") ||
                          arg == QLatin1String("--quiet") || arg == QLatin1String("--map") ||
                          arg == QLatin1String("--merge") || arg == QLatin1String("--stats")))
            return QStringLiteral("option %1 takes no value").arg(arg);
    }
    // These checks run after the loop, so they apply whatever order the options came in.
    if (options.inputs.isEmpty())
        return options.merge ? QStringLiteral("no part given to --merge")
                             : QStringLiteral("no input file given");
    if (options.map && options.output.isEmpty())
        return QStringLiteral("--map needs -o PART, the file to write the partial counts to");
    if (!options.concordance.isEmpty() && options.stats)
        return QStringLiteral("--concordance and --stats go one at a time");
    // Both print to standard output, so an -o file would have nothing to receive.
    if ((!options.concordance.isEmpty() || options.stats) && !options.output.isEmpty())
        return QStringLiteral("--concordance and --stats write to standard output, not to -o");
    if ((!options.concordance.isEmpty() || options.stats) && (options.map || options.merge))
        return QStringLiteral("--concordance and --stats read the inputs, not parts");
    // Both are of the words, which a run of phrases does not list.
    if (options.phrases > 0 && (!options.concordance.isEmpty() || options.stats))
        return QStringLiteral("--phrases goes with neither --concordance nor --stats");
    if (options.phrases > 0 && (options.map || options.merge))
        return QStringLiteral("--phrases goes with neither --map nor --merge");
    // An empty string means every argument was accepted.
    return QString();
}
