#include "input/clipboard_source.h"

#include "engine/context.h"
#include "settings/program_text.h"
#include "support/run_error.h"

#include <QLocale>
#include <cmath>
#include <new>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString grouped(qint64 n)
{
    return QLocale::system().toString(n);
}
} // namespace

QString FormatCharacterCount(double count, bool capitalise)
{
    if (count < 0)
        return QString();
    const QString unit = capitalise ? QStringLiteral("Bytes") : QStringLiteral("bytes");
    if (count == 0)
        return QStringLiteral("0 ") + unit;
    return grouped(std::llround(count)) + QLatin1Char(' ') + unit;
}

void ShowClipboardSize(const Context& ctx)
{
    const qsizetype n = ctx.host.clipboardText().size();
    ctx.host.setCaption(QStringLiteral("lblSizeOfClipboardContents"),
                        FormatCharacterCount(double(n), false) +
                            QStringLiteral(" on the clipboard."));
}

bool GetClipboardContent(const Context& ctx, bool paste)
{
    Host& host = ctx.host;
    CountingState& st = ctx.state;
    host.setOutputText(QString());

    bool result = false;
    qsizetype n = 0;
    try {
        const QString s = host.clipboardText();
        if (s.isEmpty()) {
            host.setCaption(QStringLiteral("lblSizeOfClipboardContents"), QString());
            ctx.prompter.tell(QStringLiteral("Clipboard is empty."), Icon::None,
                              QStringLiteral("Clipboard empty"));
            return false;
        }
        n = s.size();
        ShowClipboardSize(ctx);
        if (n > st.lngMaxClipboardLength) {
            ctx.prompter.tell(QStringLiteral("There are ") + grouped(n) +
                                  QStringLiteral(" characters in the text on the clipboard.") +
                                  kCrLf + QStringLiteral("The maximum permitted is ") +
                                  grouped(st.lngMaxClipboardLength) +
                                  QStringLiteral(".  If possible,") + kCrLf +
                                  QStringLiteral("count word frequencies for this text using an "
                                                 "input file."),
                              Icon::None, QStringLiteral("Too much clipboard text"));
            return false;
        }
        st.strClipboardContent = s;
        if (paste) {
            host.setOutputText(s);
            st.blnResultsDisplayed = false;
        }
        result = true;
    } catch (const std::bad_alloc&) {
        QString prompt =
            QStringLiteral("There is too much text on the clipboard to paste into the textbox.");
        if (n < st.lngMaxClipboardLength)
            prompt += kCrLf + QStringLiteral(
                                  "It may, however, still be possible to count word frequencies.");
        ctx.prompter.tell(prompt, Icon::Exclamation, GetProgramText(34));
    } catch (const RunError& e) {
        const QString number = e.number >= 0 ? QLatin1Char(' ') + QString::number(e.number)
                                             : QString::number(e.number);
        ctx.prompter.tell(GetProgramText(34) + number + QStringLiteral(": ") + e.description,
                          Icon::Exclamation, GetProgramText(34));
    }
    host.concealNumWords(true);
    st.blnWordsGot = false;
    st.blnResultsDisplayed = false;
    host.setTheFocus();
    return result;
}

bool HasOnlyTextCharacters(QStringView s, qint32 n, bool lineBreaksAllowed)
{
    if (s.isEmpty())
        return true;
    qsizetype m = s.size();
    if (n >= 1 && m > n)
        m = n;
    for (qsizetype i = 0; i < m; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 32)
            continue;
        if (!lineBreaksAllowed)
            return false;
        if (c != 9 && c != 10 && c != 12 && c != 13)
            return false;
    }
    return true;
}
