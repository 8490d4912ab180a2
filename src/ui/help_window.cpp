/*
 * Builds the program's one help window: the instructions are put together as HTML paragraphs from
 * a static list, shown in the desktop's general font, and the window is sized in text units and
 * placed over the main window. Closing it by the Close button, Escape or the close box only hides
 * it and hands the focus back to the host. open() brings the same window back, restoring it when
 * it is minimized. HelpParagraphs is static, so its text can be built without a window.
 */
#include "ui/help_window.h"

#include "support/program_text.h"
#include "ui/host.h"
#include "ui_help_window.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

HelpWindow::HelpWindow(Host& host, QWidget* mainWindow)
    : QDialog(mainWindow), m_ui(new Ui::HelpWindow), m_host(host), m_mainWindow(mainWindow)
{
    // setupUi has to run first: helpText and closeButton, used below, exist only after it.
    m_ui->setupUi(this);
    // Not modal, and a top-level window with its own minimize, maximize and close buttons, so the
    // main window stays usable while help is open.
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    m_ui->helpText->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    QString html;
    // Each paragraph goes into its own p element unescaped, because the paragraphs already hold
    // markup (b, a and entities such as &lt;).
    for (const QString& paragraph :
         HelpParagraphs(ResolveProgramAddress(GetProgramText(TextId::ManualAddress))))
        html += QStringLiteral("<p>") + paragraph + QStringLiteral("</p>");
    m_ui->helpText->setHtml(html);

    connect(m_ui->closeButton, &QPushButton::clicked, this, &HelpWindow::onCloseClicked);
    // Placement comes last, because the size is measured with the font set on helpText above.
    placeBesideMainWindow();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::placeBesideMainWindow()
{
    // Measured in the font's lines and characters, so that a larger font or scale keeps the
    // proportions: about 80 characters by 30 lines, at least what the layout needs, and within
    // the main window and a little below its title, so that both stay in sight.
    const QFontMetrics metrics(m_ui->helpText->font());
    // Example: a font 16 pixels high with characters 8 pixels wide on average gives a first size
    // of 640 by 480.
    const int line = metrics.height();
    const int character = metrics.averageCharWidth();
    QSize size(character * 80, line * 30);
    if (m_mainWindow) {
        const QRect main = m_mainWindow->frameGeometry();
        // The bound leaves two characters across and three lines down inside the main window's
        // frame. With the example font and a 900 by 600 main window the bound is 884 by 552, so
        // 640 by 480 stays as it is.
        size = size.boundedTo(main.size() - QSize(2 * character, 3 * line));
        // The top-left corner goes one character right of and two lines below the main window's
        // top-left corner, so it lands inside the main window.
        move(main.left() + character, main.top() + 2 * line);
    }
    // Whether or not there is a main window, the size never exceeds the usable area of the screen
    // the window is on.
    size = size.boundedTo(screen()->availableGeometry().size());
    // The minimum size hint wins over both bounds, so the layout is never squeezed below what it
    // needs, even on a small screen.
    resize(size.expandedTo(minimumSizeHint()));
}

void HelpWindow::open()
{
    // showNormal both shows and un-minimizes the window; raising and activating are skipped in
    // that case.
    if (isMinimized()) {
        showNormal();
        return;
    }
    // show alone would leave a window that is already open hidden behind the main window; raise
    // and activateWindow bring it to the front and give it the keyboard.
    show();
    raise();
    activateWindow();
}

void HelpWindow::onCloseClicked()
{
    // Hidden rather than destroyed, so the same object, built once, is shown again by open().
    hide();
    // The host decides where the focus goes in the main window.
    m_host.setTheFocus();
}

void HelpWindow::reject()
{
    // Escape and the close box end here instead of in QDialog's own reject, so they hide the
    // window and return the focus just as the Close button does.
    onCloseClicked();
}

QStringList HelpWindow::HelpParagraphs(const QString& manualAddress)
{
    QStringList p;
    // The address is escaped before it goes into both the href attribute and the link text, so &,
    // <, > or double quotes in it cannot break the markup. An empty address gives the sentence
    // without a link.
    const QString address = manualAddress.toHtmlEscaped();
    if (address.isEmpty())
        p << QStringLiteral(
            "An illustrated user manual is on line: click \"Online user manual\" in the main "
            "window to open it in your web browser. This window may be resized and moved; it "
            "stays open while you work in the main window.");
    else
        p << QStringLiteral(
                 "An illustrated user manual is on line at <a href=\"%1\">%1</a> (or click "
                 "\"Online user manual\" in the main window). This window may be resized and "
                 "moved; it stays open while you work in the main window.")
                 .arg(address);

    // The remaining paragraphs are fixed text. Entities such as &lt;, &gt; and &amp; in them are
    // HTML, so the window shows the characters themselves.
    p << QStringLiteral(
        "<b>What the program does.</b> It counts how often each distinct word occurs in a Word "
        "document (docx), in an HTML, XML, PHP or plain text file, or in the text currently on "
        "the clipboard, and lists the words with their frequencies, alphabetically or by "
        "frequency (choose under \"Word order:\"). It works for English and most other European "
        "languages written in the Latin alphabet, and it also counts words of other alphabets "
        "such as Greek or Cyrillic.");

    p << QStringLiteral(
        "<b>Input files.</b> Choose the file with \"Input file\" or type its path into the box "
        "beside the button. The file must be a docx document or a text file, encoded either as "
        "Western European single-byte text (Windows-1252, also called ANSI) or as UTF-8, and "
        "holding no control characters other than tab, line feed, carriage return and the "
        "like. The extension does not matter: a file called notes.log or chapter.md is read as "
        "text. The program recognises UTF-8 by itself in most cases; tick \"UTF-8\" when you "
        "know the file is UTF-8 and accented letters come out wrong.");

    p << QStringLiteral(
        "<b>Other documents.</b> To count the words of a document that is not plain text (an "
        "ODT, PDF, RTF or old .doc file, for example), save or export it as text from the "
        "program that made it (in LibreOffice: File, Save As, \"Text (.txt)\"), or select its "
        "text, copy it to the clipboard, choose \"clipboard\" as the source and count that.");

    p << QStringLiteral(
        "<b>Web pages and markup.</b> For files with the extensions htm, html, shtml, xml and "
        "php, the text inside tags (&lt;...&gt;), scripts, styles and comments is skipped, so "
        "only the words a reader sees are counted; character entities such as &amp;eacute; are "
        "turned into their letters.");

    p << QStringLiteral(
        "<b>Limits.</b> There is no limit on the size of a text file. The list box of the main "
        "window holds only about 65,000 characters, so for a large file only the first part "
        "of the list may appear there; the program tells you when that happens. docx documents "
        "with well over a megabyte of text are handled. Words are 3 to 30 characters long.");

    p << QStringLiteral(
        "<b>Output file.</b> Name an output file with \"Output file\" to have the whole list "
        "written to it; this is advised for large inputs. A txt file can be opened in any "
        "editor. With \"Include commas in output file\" ticked in the Settings window the file "
        "may also be a csv file, which a spreadsheet program such as LibreOffice Calc loads "
        "into columns. \"Disable\" keeps the file name but writes nothing.");

    p << QStringLiteral(
        "<b>Typing your own text.</b> Text that you type or paste into the main window's large "
        "box is not counted from there: select it, copy it to the clipboard (Ctrl+C), choose "
        "\"clipboard\" as the source and press the count button.");

    p << QStringLiteral(
        "<b>Settings.</b> The \"Settings\" button opens the Settings window, where you decide "
        "what counts as a word (upper and lower case, hyphens, apostrophes, numerals, English "
        "plurals) and which words are left out (common words, your own list of words to "
        "ignore, short or infrequent words, words with no vowel). Changes take effect at once. "
        "With \"Save settings on quit\" ticked, the settings are saved when you quit and "
        "restored the next time the program starts; \"Save settings\" in the main window saves "
        "them at any time, and \"Save settings to file\" and \"Load settings from file\" keep "
        "several sets of settings in files of your own (extension kvt).");

    p << QStringLiteral(
        "<b>Common words.</b> Six common-words files come with the program, one each for "
        "English, German, French, Italian, Spanish and Portuguese, and a seventh that joins all "
        "six. Tick \"Ignore common words in file:\" or use \"Select common words in some "
        "language\" to leave these words out of the list. The files are plain text, one or more "
        "words to a line, so you may edit them: copy one (for example cwds_en.txt from the "
        "program's folder, /usr/share/kvtcount on an installed system) to a folder of your "
        "own, add or remove words with a text editor, and choose your copy with \"Select some "
        "other common words file\". Lines starting with // are comments.");

    p << QStringLiteral(
        "<b>Keyboard.</b> F1 on the count button or on the file buttons opens this help. "
        "Underlined letters in the captions work with Alt; Esc hides this window and the "
        "Settings window.");
    // Whatever the address, the list holds eleven paragraphs, and only the first one depends on
    // the address.
    return p;
}
