/*
 * Turns the user's Settings and word lists into the WordRules value a scan runs by, either for a
 * counting run or for reading a list of words, and compares two such values field by field.
 */
#include "engine/word_rules.h"

#include "settings/settings.h"

// Hyphen first, then apostrophes, then digits: with hyphens and numerals allowed the result is
// "-0123456789".
QString AllowedExtraChars(const Settings& settings)
{
    QString extra;
    if (settings.AllowWordsWithHyphens)
        extra += u'-';
    if (settings.AllowWordsWithApostrophes)
        extra += u"'\u2018";
    if (settings.AllowWordsWithNumerals)
        extra += u"0123456789";
    return extra;
}

WordRules WordRules::forCounting(const Settings& settings, const QString& wordsToIgnore,
                                 const QStringList& commonWords, bool languageIsEnglish)
{
    WordRules rules;
    rules.caseSignificant = settings.CaseSignificant != 0;
    rules.dropContractionStems = settings.AllowWordsWithApostrophes == 0;
    rules.ignoreNoVowel = settings.IgnoreNoVowel != 0;
    // The plural rule holds only when the settings ask for it and the chosen language is English.
    rules.dropFinalS = settings.DropFinalS != 0 && languageIsEnglish;
    rules.only7bitAscii = settings.Only7bitASCII != 0;
    rules.ignoreCommonWords = settings.IgnoreCommonWords != 0;
    rules.extraChars = AllowedExtraChars(settings);
    rules.wordsToIgnore = wordsToIgnore;
    rules.commonWords = commonWords;
    return rules;
}

// Other flags keep their defaults; readingWordList already turns the contraction and plural checks
// off.
WordRules WordRules::forWordList(const Settings& settings, const QString& extraChars)
{
    WordRules rules;
    rules.readingWordList = true;
    rules.caseSignificant = settings.CaseSignificant != 0;
    rules.ignoreNoVowel = settings.IgnoreNoVowel != 0;
    rules.extraChars = extraChars;
    return rules;
}

bool WordRules::operator==(const WordRules& o) const
{
    // Every field counts, so a change to any setting or list makes the rules unequal.
    return caseSignificant == o.caseSignificant && dropContractionStems == o.dropContractionStems &&
           ignoreNoVowel == o.ignoreNoVowel && dropFinalS == o.dropFinalS &&
           only7bitAscii == o.only7bitAscii && ignoreCommonWords == o.ignoreCommonWords &&
           maxWordLength == o.maxWordLength && readingWordList == o.readingWordList &&
           extraChars == o.extraChars && prohibitedInitialChars == o.prohibitedInitialChars &&
           wordsToIgnore == o.wordsToIgnore && commonWords == o.commonWords;
}
