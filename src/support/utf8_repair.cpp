/*
 * Cleans text already decoded from UTF-8 in two steps. The Latin step drops the C1 controls and
 * turns U+010D into c, compacting the string in place with a read index and a write index. The
 * punctuation step maps the U+2000..U+203F block to ASCII texts or removes its characters,
 * building a new string because a replacement may be longer than what it replaces. Each function
 * first scans for a character it would change and leaves or returns the text as it is when there
 * is none.
 */
#include "support/utf8_repair.h"

namespace {

// What U+2000 + i becomes: a replacement text, or nullptr to remove the character.
const char16_t* punctuationReplacement(char16_t u)
{
    // The separators U+2028 and U+2029 and the narrow space U+202F become a plain space too; block
    // characters not listed here come back as nullptr and are removed, such as U+200B.
    switch (u) {
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x2028:
    case 0x2029:
    case 0x202F:
        return u" ";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
        return u"-";
    case 0x2014:
        // The spaces keep the words on both sides of the dash apart.
        return u" -- ";
    case 0x2015:
        return u"--";
    case 0x2016:
        return u"|";
    case 0x2017:
        return u"\u2030"; // the character of ANSI code 137
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
        return u"'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
        return u"\"";
    case 0x2022:
        return u" . ";
    case 0x2026:
        return u"...";
    case 0x2039:
        return u"<";
    case 0x203A:
        return u">";
    default:
        return nullptr;
    }
}

bool isPunctuationBlock(char16_t u)
{
    return u >= 0x2000 && u <= 0x203F;
}

bool isLatinRepairChar(char16_t u)
{
    return (u >= 0x80 && u <= 0x9F) || u == 0x010D;
}

} // namespace

void Utf8ToLatinInPlace(QString& s)
{
    const qsizetype n = s.size();
    qsizetype first = 0;
    {
        const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
        // The read-only scan comes first so that data(), which may detach a shared string, is only
        // called when something will change.
        while (first < n && !isLatinRepairChar(p[first]))
            ++first;
    }
    if (first == n)
        return;
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    qsizetype w = first;
    for (qsizetype i = first; i < n; ++i) {
        const char16_t u = d[i];
        // The write index does not move, so the control disappears.
        if (u >= 0x80 && u <= 0x9F)
            continue;
        // w never passes i, so the compaction never overwrites a character not yet read.
        d[w++] = (u == 0x010D) ? u'c' : u;
    }
    s.truncate(w);
}

QString Utf8ToLatin(QStringView text)
{
    QString s = text.toString();
    Utf8ToLatinInPlace(s);
    return s;
}

QString Utf8Punctuation(QStringView text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && !isPunctuationBlock(p[first]))
        ++first;
    if (first == n)
        return text.toString();
    QString out;
    // Room for growth: "..." replaces one character by three, " -- " by four.
    out.reserve(n + 8);
    // Everything before the first block character is copied in one append.
    out.append(QStringView(p, first));
    for (qsizetype i = first; i < n; ++i) {
        const char16_t u = p[i];
        if (!isPunctuationBlock(u)) {
            out.append(QChar(u));
            continue;
        }
        // A nullptr replacement appends nothing, which removes the character.
        if (const char16_t* r = punctuationReplacement(u))
            out.append(QStringView(r));
    }
    return out;
}

void Utf8PunctuationInPlace(QString& s)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isPunctuationBlock(p[i])) {
            // The loop returns right after the reassignment, so p is not used once s holds new
            // data.
            s = Utf8Punctuation(s);
            return;
        }
    }
}
