#!/usr/bin/env python3
"""Writes the texts of bench/one_core.sh into a folder (same bytes on every run: fixed seeds).

  kjv10.txt          English in the layout of a verse-numbered Bible text (books, "C:V" verses
                     wrapped at 70 columns, a blank line between verses, CR LF), about 4.37 MB,
                     ten times over (about 43.7 MB). Words: a fixed frequency order beginning with
                     the frequent words of such a text, then the words of data/cwds_en.txt and of
                     the English texts of the tree, then made-up words (about 13,000 distinct,
                     Zipf-distributed; LORD in capitals, sentence starts capitalised).
  multi.txt          40 MB of text in English, Spanish, Portuguese, Indonesian, German, Greek,
                     Russian and Chinese: the paragraphs of the tree's texts (data/sample.txt,
                     tests/fixtures) and a Chinese text written for this benchmark, shuffled
                     round after round; UTF-8 with a byte-order mark.
  pages.html         40 MB of web pages (head with meta, style and script; navigation, headings,
                     paragraphs with links, emphasis, entities and comments; footer) made of those
                     paragraphs; pages.visible.txt is their visible text alone (one line per block).
  zipf.txt           40 MB of made-up words, Zipf-distributed over 1.2 million ranks (about
                     700,000 of them occur).
  document.docx      a docx whose word/document.xml is about 10.5 MB (the same paragraphs in runs,
                     some bold), written with zipfile.
  one_word.txt       one word.

Usage: make_texts.py ROOT DIR   (ROOT: the source tree)
"""
import html
import html.parser
import io
import itertools
import os
import random
import re
import sys
import zipfile

MB = 1000 * 1000


def read_text(path, encoding):
    with open(path, 'rb') as f:
        data = f.read()
    text = data.decode(encoding)
    if text.startswith('\ufeff'):
        text = text[1:]
    return text.replace('\r\n', '\n').replace('\r', '\n')


def paragraphs_of(text):
    """Blocks separated by blank lines, each joined into one line; rules and blank runs dropped."""
    result = []
    for block in re.split(r'\n\s*\n', text):
        lines = [line.strip() for line in block.split('\n')]
        lines = [line for line in lines if line and not re.fullmatch(r'[-=_*]+', line)]
        if lines:
            result.append(' '.join(lines))
    return result


class VisibleText(html.parser.HTMLParser):
    """The text of a page's body, one entry per block element."""

    BLOCKS = {'p', 'div', 'li', 'h1', 'h2', 'h3', 'h4', 'dt', 'dd', 'pre', 'td', 'th', 'br', 'tr'}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.blocks, self.current, self.skip = [], [], 0

    def flush(self):
        text = ' '.join(''.join(self.current).split())
        if text:
            self.blocks.append(text)
        self.current = []

    def handle_starttag(self, tag, attrs):
        if tag in ('head', 'script', 'style'):
            self.skip += 1
        elif tag in self.BLOCKS:
            self.flush()

    def handle_endtag(self, tag):
        if tag in ('head', 'script', 'style'):
            self.skip -= 1
        elif tag in self.BLOCKS:
            self.flush()

    def handle_data(self, data):
        if not self.skip:
            self.current.append(data)


# Written for this benchmark (the tree holds no Chinese text): a short account of a lighthouse
# garden, a library and a market town, in Simplified Chinese with its own punctuation.
CHINESE = """\
在岛的北边，悬崖陡峭地落入灰色的大海，那里有一座灯塔，两百多年来一直为过往的船只指引方向。
灯塔脚下有一座小石屋，屋后的墙边有一个狭长的花园。每一位守塔人都在那里种过土豆、白菜、洋葱和豆子。

花园并不大。风很少停，凡是比墙高的植物都会被吹弯。最后一位守塔人是一位安静的女人，她每天都在笔记本里写下天气、经过的船和停在灯廊上的鸟。
她说花园教会了她耐心：春天播下的种子常被暴风雨冲走，幼苗被兔子吃掉，或者被咸的海雾烤焦。她学会了再播一次，用漂流木搭起低矮的篱笆。

镇上的图书馆建于一百年前，木头书架一直顶到天花板。每到星期六，孩子们坐在窗边的长椅上读故事书，老人们在阅览室里看报纸。
图书管理员记得每一位常客的名字，也记得他们喜欢什么样的书。冬天的下午，炉火很暖，外面的雪静静地落在广场上。

市场在河边，每逢星期三和星期日开放。农民们从山里带来新鲜的蔬菜、鸡蛋、蜂蜜和奶酪，渔民们带来早上刚捕到的鱼。
人们一边讨价还价，一边聊天，谈论天气、收成和孩子们的学业。太阳落山的时候，摊位一个接一个地收起来，广场又变得安静了。
"""


def source_paragraphs(root):
    """The paragraphs of the tree's texts, each with its language (for the HTML lang attribute)."""
    fixtures = os.path.join(root, 'tests', 'fixtures')
    sources = [
        ('en', read_text(os.path.join(root, 'data', 'sample.txt'), 'utf-8')),
        ('en', read_text(os.path.join(fixtures, 'documents', 'same_text.txt'), 'utf-8')),
        ('es', read_text(os.path.join(fixtures, 'es_apa_utf8_bom.txt'), 'utf-8')),
        ('pt', read_text(os.path.join(fixtures, 'pt_apa_cp1252.txt'), 'cp1252')),
        ('id', read_text(os.path.join(fixtures, 'id_ch08_cr.txt'), 'utf-8')),
        ('zh', CHINESE),
    ]
    result = []
    for language, text in sources:
        result += [(language, p) for p in paragraphs_of(text)]
    page = VisibleText()
    page.feed(read_text(os.path.join(fixtures, 'id_pr01.html'), 'utf-8'))
    page.flush()
    result += [('id', p) for p in page.blocks]
    # German, Greek and Russian: one line each, with English.
    for line in read_text(os.path.join(fixtures, 'encodings', 'same_text.txt'), 'utf-8').split('\n'):
        if line.strip():
            result.append(('de', line.strip()))
    return result


def shuffled_rounds(items, seed):
    rng = random.Random(seed)
    while True:
        order = list(items)
        rng.shuffle(order)
        yield from order


# ---------------------------------------------------------------------------------------------
# A verse-numbered English text


# The most frequent words of an English Bible text, most frequent first (common knowledge).
FREQUENT = """the and of to that in he shall unto for i his a lord they be is him not them it with
all thou thy was god which my me said but ye their have will thee from as are when this out were
upon man by you israel king son up there hath then people came had house into her come one we
children before your also day land men against shalt if at let go hand us made saying went even
do now behold saith therefore every these because or after our things father down sons hast david
on make o say may over did earth what name away great jerusalem no thine among thus so know egypt
heart brought forth city good servant both moses two whom like took saw give spake sent yet how
place see people days word judah should jesus lord's israel's offering priest mine fire hundred
life hands way holy put cities set speak again where brethren before therein
""".split()

NAMES = {'i', 'god', 'israel', 'jesus', 'david', 'moses', 'egypt', 'jerusalem', 'judah'}

BOOKS = ['Genesis', 'Exodus', 'Leviticus', 'Numbers', 'Deuteronomy', 'Joshua', 'Judges', 'Ruth',
         'Samuel', 'Kings', 'Chronicles', 'Ezra', 'Nehemiah', 'Esther', 'Job', 'Psalms',
         'Proverbs', 'Ecclesiastes', 'Isaiah', 'Jeremiah', 'Lamentations', 'Ezekiel', 'Daniel',
         'Hosea', 'Joel', 'Amos', 'Obadiah', 'Jonah', 'Micah', 'Nahum', 'Habakkuk', 'Zephaniah',
         'Haggai', 'Zechariah', 'Malachi', 'Matthew', 'Mark', 'Luke', 'John', 'Acts', 'Romans',
         'Corinthians', 'Galatians', 'Ephesians', 'Philippians', 'Colossians', 'Thessalonians',
         'Timothy', 'Titus', 'Philemon', 'Hebrews', 'James', 'Peter', 'Jude', 'Revelation']


def made_up_words(count, seed, exclude):
    """Pronounceable made-up words, some with the endings of older English; about a quarter are
    names (written capitalised)."""
    rng = random.Random(seed)
    onsets = ['b', 'c', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 'm', 'n', 'p', 'r', 's', 't', 'v', 'w',
              'z', 'br', 'ch', 'sh', 'th', 'st', 'tr', 'gr', 'pl', 'wh', '']
    vowels = ['a', 'e', 'i', 'o', 'u', 'ea', 'ai', 'ou', 'ee', 'a', 'e', 'o']
    codas = ['', '', 'n', 'r', 'th', 'st', 'd', 's', 'l', 'm', 'ck', 'nd', 'ng', 't']
    endings = [''] * 8 + ['eth', 'est', 'ed', 'ites', 's', 'ing']
    words, seen = [], set(exclude)
    while len(words) < count:
        syllables = rng.choice([1, 1, 2, 2, 3])
        word = ''.join(rng.choice(onsets) + rng.choice(vowels) + rng.choice(codas)
                       for _ in range(syllables)) + rng.choice(endings)
        if len(word) < 3 or word in seen:
            continue
        seen.add(word)
        words.append(word.capitalize() if rng.random() < 0.25 else word)
    return words


def english_vocabulary(root, size):
    words, seen = [], set()

    def add(word):
        if word.lower() not in seen:
            seen.add(word.lower())
            words.append(word)

    for w in FREQUENT:
        add(w)
    for line in read_text(os.path.join(root, 'data', 'cwds_en.txt'), 'utf-8').split('\n'):
        for w in line.split('//')[0].split():
            add(w)
    for path in (os.path.join(root, 'data', 'sample.txt'),
                 os.path.join(root, 'tests', 'fixtures', 'documents', 'same_text.txt')):
        for w in re.findall(r"[A-Za-z]+", read_text(path, 'utf-8')):
            add(w.lower())
    words += made_up_words(size - len(words), 7, seen)
    return words


def verse_text(root, target_bytes):
    vocabulary = english_vocabulary(root, 13000)
    weights = list(itertools.accumulate((rank + 2.0) ** -1.1 for rank in range(len(vocabulary))))
    rng = random.Random(11)
    out = []
    size = 0

    def emit(line):
        nonlocal size
        out.append(line + '\r\n')
        size += len(line.encode('utf-8')) + 2

    book = 0
    while size < target_bytes:
        emit('')
        emit('The Book of ' + BOOKS[book % len(BOOKS)])
        emit('')
        book += 1
        for chapter in range(1, rng.randint(20, 50) + 1):
            for verse in range(1, rng.randint(15, 40) + 1):
                words = rng.choices(vocabulary, cum_weights=weights, k=rng.randint(12, 40))
                text = []
                start = True
                for w in words:
                    if w == 'lord':
                        w = 'LORD' if rng.random() < 0.8 else 'Lord'
                    elif w in NAMES:
                        w = w.capitalize()
                    if start:
                        w = w[0].upper() + w[1:]
                        start = False
                    r = rng.random()
                    if r < 0.09:
                        w += ','
                    elif r < 0.12:
                        w += ';'
                    elif r < 0.14:
                        w += ':'
                    elif r < 0.17:
                        w += '.'
                        start = True
                    text.append(w)
                line = '%d:%d %s' % (chapter, verse, ' '.join(text).rstrip(',;:') + '.')
                # Wrapped at 70 columns.
                while len(line) > 70:
                    cut = line.rfind(' ', 0, 71)
                    emit(line[:cut])
                    line = line[cut + 1:]
                emit(line)
                emit('')
    return ''.join(out)


# ---------------------------------------------------------------------------------------------
# Web pages and their visible text

STYLE = """<style>
body { font-family: Georgia, "Times New Roman", serif; margin: 0 auto; max-width: 44em; color: #222; }
nav ul { list-style: none; padding: 0; display: flex; gap: 1.2em; }
article p { line-height: 1.55; margin: 0 0 1em 0; }
a:hover, a:focus { text-decoration: underline; color: #0645ad; }
.lead::first-letter { float: left; font-size: 3.2em; line-height: 0.8; padding-right: 0.08em; }
@media (max-width: 600px) { body { margin: 0 1em; } nav ul { flex-direction: column; } }
</style>"""

SCRIPT = """<script>
window.dataLayer = window.dataLayer || [];
function track(name, value) { window.dataLayer.push({ event: name, value: value, at: Date.now() }); }
document.addEventListener('DOMContentLoaded', function () {
  var links = document.querySelectorAll('a[data-track]');
  for (var i = 0; i < links.length; i++) { links[i].addEventListener('click', function (e) { track('link', e.target.href); }); }
  if (document.cookie.indexOf('consent=1') < 0 && 3 > 2) { document.body.classList.add('ask-consent'); }
});
</script>"""

NAV = [('/', 'Home'), ('/articles/', 'Articles'), ('/archive/', 'Archive'), ('/about/', 'About us'),
       ('/contact/', 'Contact')]

ENTITIES = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', '\u2019': '&#8217;',
            '\u2014': '&mdash;', '\u00a0': '&nbsp;', '\u00e9': '&eacute;', '\u00e7': '&ccedil;'}


def escape_html(text):
    return ''.join(ENTITIES.get(c, c) for c in text)


def marked_up(paragraph, rng):
    """The paragraph with some whole words wrapped in inline tags and its special characters as
    entities; tags go only around whole words, so that the words stay those of the text."""
    parts = []
    for word in paragraph.split(' '):
        escaped = escape_html(word)
        r = rng.random()
        if r < 0.03 and word.isalpha():
            slug = word.lower()
            escaped = '<a href="https://example.org/wiki/%s" title="%s" data-track="1">%s</a>' % (
                html.escape(slug, quote=True), html.escape(word, quote=True), escaped)
        elif r < 0.05:
            escaped = '<em>%s</em>' % escaped
        elif r < 0.06:
            escaped = '<strong class="key">%s</strong>' % escaped
        parts.append(escaped)
    return ' '.join(parts)


def pages(paragraphs, target_bytes):
    """(html, visible) of pages of about 30 paragraphs each until the HTML reaches target_bytes."""
    rng = random.Random(13)
    source = shuffled_rounds(paragraphs, 17)
    page_html, visible = [], []
    size = 0
    number = 0
    while size < target_bytes:
        number += 1
        chosen = [next(source) for _ in range(rng.randint(20, 40))]
        language = chosen[0][0]
        title = ' '.join(chosen[0][1].split()[:6])
        head = ['<!DOCTYPE html>', '<html lang="%s">' % language, '<head>', '<meta charset="utf-8">',
                '<meta name="viewport" content="width=device-width, initial-scale=1">',
                '<meta name="description" content="%s">' % html.escape(chosen[1][1][:150], quote=True),
                '<meta property="og:type" content="article">',
                '<title>%s</title>' % escape_html(title),
                '<link rel="stylesheet" href="/css/site.css?v=%d">' % (number % 7),
                '<link rel="canonical" href="https://example.org/articles/%d.html">' % number,
                STYLE, SCRIPT, '</head>', '<body class="article page-%d">' % number,
                '<!-- site navigation: generated, do not edit by hand -->', '<nav><ul>']
        body_visible = []
        for href, text in NAV:
            head.append('  <li><a href="%s" class="nav-link">%s</a></li>' % (href, text))
            body_visible.append(text)
        head += ['</ul></nav>', '<main>', '<article id="a%d">' % number]
        head.append('<h1>%s</h1>' % escape_html(title))
        body_visible.append(title)
        for i, (_, text) in enumerate(chosen[1:]):
            if i % 9 == 4:
                head.append('<!-- section %d of page %d; see the editorial notes -->' % (i, number))
            cls = ' class="lead"' if i == 0 else ''
            head.append('<p%s>%s</p>' % (cls, marked_up(text, rng)))
            body_visible.append(text)
        head += ['</article>', '</main>', '<footer>',
                 '<p class="small">Page %d &middot; <a href="/licence/">Licence</a></p>' % number,
                 '</footer>', '<script src="/js/app.js" defer></script>', '</body>', '</html>', '']
        body_visible.append('Page %d \u00b7 Licence' % number)
        text = '\n'.join(head)
        page_html.append(text)
        visible.append('\n'.join(body_visible) + '\n')
        size += len(text.encode('utf-8'))
    return ''.join(page_html), ''.join(visible)


# ---------------------------------------------------------------------------------------------
# Zipf text and docx


def zipf_text(target_bytes, ranks):
    rng = random.Random(19)
    letters = 'etaoinshrdlcumwfgypbvkjxqz'

    def word(rank):
        # A scrambled rank written in letters: neighbouring ranks share no prefix.
        n = (rank * 2654435761) % (1 << 32)
        s = []
        length = 2 + (rank.bit_length() + 1) // 3
        for _ in range(length):
            s.append(letters[n % 20 if len(s) % 2 else n % 26])
            n //= 23
        return ''.join(s)

    weights = list(itertools.accumulate(1.0 / (r + 1) for r in range(ranks)))
    vocabulary = [word(r) for r in range(ranks)]
    out = io.StringIO()
    size = 0
    while size < target_bytes:
        line = ' '.join(rng.choices(vocabulary, cum_weights=weights, k=12)) + '\n'
        out.write(line)
        size += len(line)
    return out.getvalue()


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>"""

RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>"""


def document_xml(paragraphs, target_bytes):
    rng = random.Random(23)
    source = shuffled_rounds(paragraphs, 29)
    body = []
    size = 0
    while size < target_bytes:
        language, text = next(source)
        words = text.split(' ')
        # One to three runs, cut between words, the middle one sometimes bold.
        cuts = sorted(rng.sample(range(1, len(words)), min(2, len(words) - 1))) if len(words) > 2 else []
        pieces = [' '.join(words[a:b]) for a, b in zip([0] + cuts, cuts + [len(words)])]
        runs = []
        for i, piece in enumerate(pieces):
            piece = piece + (' ' if i + 1 < len(pieces) else '')
            bold = '<w:b/><w:bCs/>' if i == 1 and rng.random() < 0.5 else ''
            runs.append('<w:r><w:rPr>%s<w:lang w:val="%s"/></w:rPr><w:t xml:space="preserve">%s</w:t></w:r>'
                        % (bold, language, html.escape(piece, quote=False)))
        p = '<w:p><w:pPr><w:spacing w:after="120"/></w:pPr>%s</w:p>' % ''.join(runs)
        body.append(p)
        size += len(p.encode('utf-8'))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
            '<w:body>' + ''.join(body) + '<w:sectPr/></w:body></w:document>')


def write(path, text, bom=False):
    with open(path, 'wb') as f:
        if bom:
            f.write(b'\xef\xbb\xbf')
        f.write(text.encode('utf-8'))


def main():
    root, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    verses = verse_text(root, 4_370_000)
    write(os.path.join(folder, 'kjv10.txt'), verses * 10)

    paragraphs = source_paragraphs(root)
    lines, size = [], 0
    for _, p in shuffled_rounds(paragraphs, 5):
        # Plain text wrapped at 76 columns, a blank line between paragraphs.
        words, line = p.split(' '), ''
        for w in words:
            if line and len(line) + 1 + len(w) > 76:
                lines.append(line)
                line = w
            else:
                line = line + ' ' + w if line else w
        lines += [line, '']
        size += len(p.encode('utf-8')) + 2
        if size >= 40 * MB:
            break
    write(os.path.join(folder, 'multi.txt'), '\n'.join(lines), bom=True)

    page_html, visible = pages(paragraphs, 40 * MB)
    write(os.path.join(folder, 'pages.html'), page_html)
    write(os.path.join(folder, 'pages.visible.txt'), visible, bom=True)

    write(os.path.join(folder, 'zipf.txt'), zipf_text(40 * MB, 1_200_000))

    with zipfile.ZipFile(os.path.join(folder, 'document.docx'), 'w') as z:
        for name, text in (('[Content_Types].xml', CONTENT_TYPES), ('_rels/.rels', RELS),
                           ('word/document.xml', document_xml(paragraphs, 10_500_000))):
            # A fixed date, so that the file is the same on every run.
            member = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            member.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(member, text)

    write(os.path.join(folder, 'one_word.txt'), 'lighthouse\n')


if __name__ == '__main__':
    main()
