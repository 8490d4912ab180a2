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

#include <QFileInfo>

namespace {
// The kinds the program reads first; then every file, since any file that holds text can be
// counted, whatever its name.
const QString kInputFilter = QStringLiteral(
    "Texts and documents (*.txt *.text *.htm *.html *.xhtml *.xml *.php *.docx *.odt *.epub "
    "*.pdf);;Text files (*.txt *.text);;Web pages (*.htm *.html *.xhtml *.xml *.php);;Word "
    "documents (*.docx);;OpenDocument texts (*.odt);;EPUB books (*.epub);;PDF documents "
    "(*.pdf);;All files (*)");
const QString kOutputFilter = QStringLiteral("Word list (*.txt *.csv);;All files (*)");
} // namespace

void MainWindow::onBrowseClicked(int i)
{
    FileRequest request;
    request.folder = m_session.counting.currentFolder;
    if (i == 0) {
        request.kind = FileRequest::Open;
        request.title = QStringLiteral("Specify input file");
        request.filter = kInputFilter;
        request.fileMustExist = true;
    } else {
        // The list is written to this file: the dialog asks before an existing one is replaced.
        request.kind = FileRequest::Save;
        request.title = QStringLiteral("Specify output file");
        request.filter = kOutputFilter;
        request.overwritePrompt = true;
    }
    if (i == 0)
        request.kind = FileRequest::OpenSeveral;
    const QStringList chosenFiles = i == 0 ? m_prompter->chooseFiles(request) : QStringList();
    const std::optional<QString> chosen =
        i == 0 ? (chosenFiles.isEmpty() ? std::nullopt : std::optional(chosenFiles.first()))
               : m_prompter->chooseFile(request);
    if (chosenFiles.size() > 1) {
        takeInputs(chosenFiles, QStringLiteral("%1 files").arg(chosenFiles.size()));
    } else if (chosen && !chosen->isEmpty()) {
        const QString path = *chosen;
        fileBox(i)->setText(path);
        if (i == 1) {
            m_confirmedOutputFile = path;
            CheckOutputFileExtension();
        } else {
            takeInputFile(path);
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
    // Only a path the user changed is checked: leaving a box is no reason to check it again.
    QLineEdit* box = fileBox(i);
    if (!isVisible() || isBusy() || !box->isModified())
        return;
    box->setModified(false);
    const QString trimmed = box->text().trimmed();
    if (trimmed != box->text())
        box->setText(trimmed);
    if (i == 0)
        takeInputFile(trimmed);
    else if (!trimmed.isEmpty()) // the output file is optional
        CheckOutputFileExtension();
    SetFileToolTip(i);
    UpdateDisableOutputOption();
}

void MainWindow::onInputFolderClicked()
{
    FileRequest request;
    request.kind = FileRequest::Folder;
    request.folder = m_session.counting.currentFolder;
    request.title = QStringLiteral("Specify input folder");
    const std::optional<QString> chosen = m_prompter->chooseFile(request);
    if (chosen && !chosen->isEmpty())
        takeInputs({*chosen}, *chosen);
    m_ui->fileSourceRadio->setChecked(true);
    SetTheFocus();
}

void MainWindow::takeInputs(const QStringList& paths, const QString& shown)
{
    clearResults();
    m_ui->fileSizeLabel->clear();
    m_ui->xmlSizeLabel->clear();
    m_ui->utf8Check->setChecked(false);
    // The box names them; the count reads the list.
    m_ui->inputPathEdit->setText(shown);
    m_ui->inputPathEdit->setModified(false);
    m_inputs = paths;
    if (paths.size() == 1)
        rememberInput(paths.first());
    const QFileInfo first(paths.first());
    m_session.counting.currentFolder = first.isDir() ? first.filePath() : first.path();
    m_ui->fileSourceRadio->setChecked(true);
    SetFileToolTip(0);
}

void MainWindow::takeInputFile(const QString& path)
{
    m_inputs.clear();
    // What was shown for the file before goes, whatever this one turns out to be.
    clearResults();
    m_ui->fileSizeLabel->clear();
    m_ui->xmlSizeLabel->clear();
    m_ui->utf8Check->setChecked(false);
    if (path.isEmpty() || !checkInputFile(path))
        return;
    // A document is read when it is counted; a file named as one it is not is refused now.
    const DocumentKind kind = documentKindOf(path);
    if (kind == DocumentKind::Misnamed) {
        m_prompter->tell(misnamedDocumentPrompt(path), Icon::Exclamation,
                         GetProgramText(TextId::Error));
        fileBox(0)->clear();
        m_ui->fileSizeLabel->clear();
        return;
    }
    if (kind != DocumentKind::Text) {
        rememberInput(path);
        return;
    }
    m_host->setOutputText(QStringLiteral("Now checking file ..."));
    const TextFileCheck check = checkTextFile(path);
    if (!check.accepted)
        return; // the user has been told why; there are no words to leave out
    rememberInput(path);
    if (check.utf8)
        m_ui->utf8Check->setChecked(true);
    OfferCommonWordsForInputFile(context());
}

void MainWindow::openInputFile(const QString& path)
{
    m_ui->fileSourceRadio->setChecked(true);
    m_ui->inputPathEdit->setText(path);
    m_ui->inputPathEdit->setModified(true);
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
    // "Disable" belongs to an output file: without one it is unticked and out of reach.
    const bool output = !m_ui->outputPathEdit->text().isEmpty();
    if (!output)
        m_ui->noOutputFileCheck->setChecked(false);
    m_ui->noOutputFileCheck->setEnabled(output && !isBusy());
}

void MainWindow::SetFileToolTip(int i)
{
    const QString path = fileBox(i)->text();
    fileButton(i)->setToolTip(path.size() >= 76 ? path : QString());
}

void MainWindow::onClearPathClicked(int i)
{
    fileBox(i)->clear();
    fileBox(i)->setModified(false);
    if (fileButton(i)->isEnabled())
        fileButton(i)->setFocus(Qt::OtherFocusReason);
    clearFileButton(i)->setEnabled(false);
    if (i == 0) {
        m_inputs.clear();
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

TextFileCheck MainWindow::checkTextFile(const QString& path)
{
    m_host->setOutputText(QString());
    m_host->repaintOutput();
    return CheckTextFile(*m_prompter, path, false, false, m_session.counting.macAdviceShown);
}
