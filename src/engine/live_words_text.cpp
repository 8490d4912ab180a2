/*
 * Chooses what the output box gets for each new word. The first word replaces the box. Later words
 * are appended while the box is at least 100 characters under its limit. Past that point the
 * notice is returned once and showing stops.
 */
#include "engine/live_words_text.h"

const QString LiveWordsText::kSuppressionNotice =
    QStringLiteral("\r\n\r\n[Suppressing display of words to avoid buffer overflow.]");

LiveWordsText::Step LiveWordsText::nextWord(QStringView word, bool firstWord, qsizetype boxLength)
{
    Step step;
    if (firstWord) {
        step.text = word.toString() + QLatin1Char(' ');
        step.replacesBox = true;
        return step;
    }
    // Room is kept for the longest word and the notice.
    if (boxLength <= m_boxLimit - 100) {
        step.text = word.toString() + QLatin1Char(' ');
        return step;
    }
    if (!m_noticeGiven)
        step.text = kSuppressionNotice;
    m_noticeGiven = true;
    step.stopShowing = true;
    return step;
}
