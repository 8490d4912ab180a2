#pragma once

#include "engine/comment_markers.h"
#include "engine/counting_state.h"
#include "engine/word_extraction.h"
#include "engine/word_rules.h"
#include "engine/word_table.h"
#include "input/markup.h"
#include "qstring_printer.h"
#include "support/word_normalization.h"
#include "test_context.h"

#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

// Feeds lines to the word extractor the way the counting loops do (lower-cased unless case is
// significant, one space appended) and reads back what reached the word table.
struct ExtractionHarness {
    TestContext t;

    ExtractionHarness()
    {
        RecreateWordTable(t.state.table);
        prepare();
    }

    // What the start of a counting run builds from the settings; kind "C" means the plain-text
    // set of the settings, any other kind goes to regionsOfKind as it is.
    void prepare(const QString& kind = QStringLiteral("C"), bool entities = false)
    {
        t.state.countingScanner.extraChars = AllowedExtraChars(t.settings);
        WordScanner::Regions regions =
            kind == u"C" ? plainTextRegions(t.settings) : regionsOfKind(kind);
        regions.characterEntities = entities;
        t.state.countingScanner.startText(regions);
    }

    void feed(QString line)
    {
        if (!t.settings.CaseSignificant)
            LowerCaseExtInPlace(line);
        // Room after the line, as the file loop leaves it.
        line.reserve(line.size() + 16);
        line += u' ';
        ExtractWordsFromLine(t.ctx, line);
    }

    void feed(const QStringList& lines)
    {
        for (const QString& line : lines)
            feed(line);
    }

    // The distinct words in character-code order, each followed by ":n" when it occurred n > 1
    // times, separated by spaces.
    QString words() const
    {
        std::vector<std::pair<QString, qint32>> found;
        const WordTable& table = t.state.table;
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            found.emplace_back(table.entry(size_t(i)).word, table.entry(size_t(i)).frequency);
        std::sort(found.begin(), found.end());
        QStringList parts;
        for (const auto& [word, freq] : found)
            parts << (freq > 1 ? word + u':' + QString::number(freq) : word);
        return parts.join(u' ');
    }
};
