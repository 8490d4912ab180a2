#pragma once

#include <QString>
#include <QStringView>

// The words of a run as they are found, for the output box: each new word and a space, until
// the box would grow past its limit; then, once a run, a notice, and the words stop being shown.
class LiveWordsText {
public:
    static constexpr qsizetype kDefaultBoxLimit = 65000;
    static const QString kSuppressionNotice;

    explicit LiveWordsText(qsizetype boxLimit = kDefaultBoxLimit) : m_boxLimit(boxLimit) {}

    struct Step {
        QString text;             // what the box gets
        bool replacesBox = false; // the text replaces what the box holds rather than follows it
        bool stopShowing = false; // words are no longer shown (the box for it becomes ticked)
    };
    // The next new word. firstWord: the first word of the table, which replaces what the box
    // held; boxLength: the characters the box holds now.
    Step nextWord(QStringView word, bool firstWord, qsizetype boxLength);

    // A new run: the notice may be given again.
    void startRun() { m_noticeGiven = false; }
    bool noticeGiven() const { return m_noticeGiven; }
    void setNoticeGiven(bool given) { m_noticeGiven = given; }

private:
    qsizetype m_boxLimit;
    bool m_noticeGiven = false;
};
