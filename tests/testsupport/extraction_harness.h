#pragma once

#include "engine/comment_markers.h"
#include "engine/word_lists.h"
#include "engine/word_rules.h"
#include "engine/word_table.h"
#include "input/markup.h"
#include "qstring_printer.h"
#include "support/word_normalization.h"
#include "test_run.h"

#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

// Feeds lines to a count's scanner the way the counting loops do (lower-cased unless case is
// significant, one space appended) and reads back what reached the word table. The word rules
// follow the settings and lists from one line to the next, so that a test can change them
// between lines.
struct ExtractionHarness {
    TestRun t;
    // The longest word the table takes.
    qint32 maxWordLength = 30;
    // The text is a list of words, read as a common-words file is.
    bool readingWordList = false;

    ExtractionHarness() { prepare(); }

    WordRules rules() const
    {
        WordRules r = readingWordList ? WordRules::forWordList(t.settings, kPossibleExtraChars)
                                      : countingRules(t.settings, t.lists);
        r.maxWordLength = maxWordLength;
        return r;
    }

    // A new text with the regions a counting run builds from the settings; kind "C" means the
    // plain-text set of the settings, any other kind goes to regionsOfKind as it is. The table
    // and the count of words go on.
    void prepare(const QString& kind = QStringLiteral("C"), bool entities = false)
    {
        WordScanner::Regions regions =
            kind == u"C" ? plainTextRegions(t.settings) : regionsOfKind(kind);
        regions.characterEntities = entities;
        startText(regions);
    }

    void startText(const WordScanner::Regions& regions)
    {
        WordScanner& scanner = t.run.scanner();
        scanner.setRules(rules());
        scanner.setRegions(regions);
        scanner.startText();
    }

    void feed(QString line)
    {
        WordScanner& scanner = t.run.scanner();
        if (const WordRules now = rules(); !(now == scanner.rules()))
            scanner.setRules(now);
        if (!t.settings.CaseSignificant)
            LowerCaseExtInPlace(line);
        // Room after the line, as the file loop leaves it.
        line.reserve(line.size() + 16);
        line += u' ';
        t.run.countLine(line);
    }

    void feed(const QStringList& lines)
    {
        for (const QString& line : lines)
            feed(line);
    }

    qint32 occurrences() const { return t.run.count.totalOccurrences; }

    // The distinct words in character-code order, each followed by ":n" when it occurred n > 1
    // times, separated by spaces.
    QString words() const
    {
        std::vector<std::pair<QString, qint32>> found;
        const WordTable& table = t.run.count.table;
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            found.emplace_back(table.word(i).toString(), table.frequency(i));
        std::sort(found.begin(), found.end());
        QStringList parts;
        for (const auto& [word, freq] : found)
            parts << (freq > 1 ? word + u':' + QString::number(freq) : word);
        return parts.join(u' ');
    }
};
