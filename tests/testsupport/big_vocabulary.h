#pragma once

#include "engine/word_table.h"
#include "recording_feedback.h"

#include <QString>

#include <random>
#include <vector>

// A large vocabulary for comparing what one thread and several make of the same words: words of
// syllables, many in several forms that share a sort key (capitals, accents, ligatures), some
// longer than the sort's packed beginnings, with frequencies that tie often and a few very large
// ones, added in a scrambled order over three inputs.
struct VocabularyWord {
    QString word;
    qint32 frequency = 1;
    int input = 0; // 0, 1 or 2; 3: in all of them
};

inline std::vector<VocabularyWord> BigVocabulary(int n, bool sharedKeys, unsigned seed)
{
    static const char* const syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "te", "vo",
                                            "ae", "oe", "be", "do", "fi", "gu", "ho", "ja"};
    std::mt19937 rng(seed);
    std::vector<VocabularyWord> words;
    for (int i = 0; int(words.size()) < n; ++i) {
        QString base;
        for (int v = i + 1; v > 0; v /= 16)
            base += QLatin1String(syllables[v % 16]);
        if (i % 7 == 0)
            base += QStringLiteral("zeitgeistlich"); // agrees with others beyond eight units
        std::vector<QString> forms{base};
        if (sharedKeys && i % 3 == 0) {
            QString capital = base;
            capital[0] = capital[0].toUpper();
            forms.push_back(capital);
            forms.push_back(base.toUpper());
            QString accented = base;
            accented.replace(QLatin1Char('e'), QChar(0x00E9));
            if (accented != base)
                forms.push_back(accented);
            QString ligature = base;
            ligature.replace(QStringLiteral("ae"), QString(QChar(0x00E6)))
                .replace(QStringLiteral("oe"), QString(QChar(0x0153)));
            if (ligature != base)
                forms.push_back(ligature);
        }
        for (const QString& form : forms) {
            const unsigned r = rng();
            const qint32 frequency = r % 50 == 0 ? qint32(r % 100000) + 1 : qint32(r % 6) + 1;
            words.push_back({form, frequency, int(rng() % 4)});
        }
    }
    words.resize(size_t(n));
    std::shuffle(words.begin(), words.end(), rng);
    return words;
}

// The vocabulary's words counted into table as three inputs.
inline void CountVocabulary(WordTable& table, const std::vector<VocabularyWord>& words)
{
    RecordingFeedback feedback;
    for (int input = 0; input < 3; ++input) {
        for (const VocabularyWord& w : words)
            if (w.input == input || w.input == 3)
                table.add(w.word, feedback, w.frequency);
        table.endInput();
    }
}
