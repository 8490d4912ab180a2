// The two file rows of the main window: the input file and the output file.
#include "ui/main_window.h"

#include "input/document_kind.h"
#include "input/input_file_check.h"
#include "input/text_file_type.h"
#include "support/files.h"
#include "support/program_text.h"
#include "ui/common_words_choice.h"
#include "ui/widget_host.h"

#include "ui_main_window.h"

namespace {
// The kinds the program reads first; then every file, since any file that holds text can be
// counted, whatever its name.
const QString kInputFilter = QStringLiteral(
    "Texts and documents (*.txt *.text *.htm *.html *.xhtml *.xml *.php *.docx *.odt *.epub "
    "*.pdf);;Text files (*.txt *.text);;Web pages (*.htm *.html *.xhtml *.xml *.php);;Word "
    "documents (*.docx);;OpenDocument texts (*.odt);;EPUB books (*.epub);;PDF documents "
    "(*.pdf);;All files (*)");
} // namespace

void MainWindow::onBrowseClicked(int i)
{
    const WindowContext ctx = context();
    if (i == 0)
        m_session.wordsCounted = false;
    FileRequest request;
    request.kind = FileRequest::Open;
    request.folder = m_session.counting.currentFolder;
    if (i == 0) {
        request.title = QStringLiteral("Specify input file");
        request.filter = kInputFilter;
        request.fileMustExist = true;
    } else {
        request.title = QStringLiteral("Specify output file");
    }
    const std::optional<QString> chosen = m_prompter->chooseFile(request);
    m_ui->xmlSizeLabel->clear();

    if (chosen && !chosen->isEmpty()) {
        const QString path = *chosen;
        fileBox(i)->setText(path);
        if (i == 1) {
            CheckOutputFileExtension();
        } else {
            m_host->setOutputText(QString());
            m_host->repaintOutput();
            if (checkInputFile(path)) {
                onClearResultsClicked();
                const DocumentKind kind = documentKindOf(path);
                if (kind == DocumentKind::Text) {
                    m_host->setOutputText(QStringLiteral("Now checking file ..."));
                    m_ui->utf8Check->setChecked(false);
                    const bool utf8 = checkTextFileIsUtf8(path);
                    update();
                    if (utf8)
                        m_ui->utf8Check->setChecked(true);
                    OfferCommonWordsForInputFile(ctx);
                } else if (kind == DocumentKind::Misnamed) {
                    m_prompter->tell(misnamedDocumentPrompt(path), Icon::Exclamation,
                                     GetProgramText(TextId::Error));
                    fileBox(0)->clear();
                    return;
                }
            }
        }
        SetFileToolTip(i);
    }
    if (i == 0)
        m_ui->fileSourceRadio->setChecked(true);
    else
        UpdateDisableOutputOption();
    SetTheFocus();
}

void MainWindow::onPathEditLeft(int i)
{
    if (!isVisible() || isBusy() ||
        documentKindOf(m_ui->inputPathEdit->text()) != DocumentKind::Text)
        return;
    const WindowContext ctx = context();
    QLineEdit* box = fileBox(i);
    const QString trimmed = box->text().trimmed();
    if (trimmed != box->text())
        box->setText(trimmed);
    if (i == 1)
        CheckOutputFileExtension();
    if (i == 0) {
        if (!trimmed.isEmpty()) {
            if (!checkInputFile(trimmed))
                return;
            if (checkTextFileIsUtf8(trimmed))
                m_ui->utf8Check->setChecked(true);
            OfferCommonWordsForInputFile(ctx);
        }
        m_session.wordsCounted = false;
    }
    SetFileToolTip(i);
    UpdateDisableOutputOption();
    SetTheFocus();
}

void MainWindow::openInputFile(const QString& path)
{
    m_ui->fileSourceRadio->setChecked(true);
    m_ui->inputPathEdit->setText(path);
    onPathEditLeft(0);
}

void MainWindow::CheckOutputFileExtension()
{
    const QString ext = GetFileExtension(m_ui->outputPathEdit->text());
    QString prompt;
    if (m_settings.OutputWithCommas) {
        if (ext != QLatin1String("txt") && ext != QLatin1String("csv"))
            prompt = QStringLiteral("The output file should have extension 'txt' or 'csv'.");
    } else if (ext != QLatin1String("txt")) {
        prompt = QStringLiteral("The output file should have extension 'txt'.");
    }
    if (!prompt.isEmpty())
        m_prompter->tell(prompt, Icon::Information, QStringLiteral("Output file extension"));
}

void MainWindow::UpdateDisableOutputOption()
{
    if (!m_ui->outputPathEdit->text().isEmpty())
        return;
    m_ui->noOutputFileCheck->setChecked(false);
    m_ui->noOutputFileCheck->setEnabled(false);
}

void MainWindow::SetFileToolTip(int i)
{
    const QString path = fileBox(i)->text();
    fileButton(i)->setToolTip(path.size() >= 76 ? path : QString());
}

void MainWindow::onClearPathClicked(int i)
{
    fileBox(i)->clear();
    if (fileButton(i)->isEnabled())
        fileButton(i)->setFocus(Qt::OtherFocusReason);
    clearFileButton(i)->setEnabled(false);
    if (i == 0) {
        m_ui->fileSizeLabel->clear();
        m_ui->xmlSizeLabel->clear();
        m_ui->utf8Check->setChecked(false);
    } else {
        m_ui->noOutputFileCheck->setChecked(false);
        m_ui->noOutputFileCheck->setEnabled(false);
    }
}

bool MainWindow::checkInputFile(const QString& path)
{
    const InputFileCheck check = CheckInputFile(*m_prompter, path, m_session.startUpCompleted);
    if (check.missing && m_session.startUpCompleted) {
        m_settings.UTF8 = 0;
        m_host->settingChanged("UTF8");
    }
    if (check.sizeCaption)
        m_host->setCaption(QStringLiteral("fileSizeLabel"), *check.sizeCaption);
    if (!check.folder.isEmpty())
        m_session.counting.currentFolder = check.folder;
    return check.ok;
}

bool MainWindow::checkTextFileIsUtf8(const QString& path)
{
    m_host->setOutputText(QString());
    m_host->repaintOutput();
    return CheckTextFile(*m_prompter, path, false, false, m_session.counting.macAdviceShown).utf8;
}
