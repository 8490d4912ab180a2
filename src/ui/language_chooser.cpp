#include "ui/language_chooser.h"

#include "ui_language_chooser.h"

LanguageChooser::LanguageChooser(const QStringList& languageNames, const QString& caption,
                                 QWidget* parent)
    : QDialog(parent), m_ui(new Ui::LanguageChooser)
{
    m_ui->setupUi(this);
    setModal(true);
    setWindowTitle(caption);
    for (int i = 0; i < 6 && i < languageNames.size(); ++i)
        m_ui->cboCommonWordsFiles->addItem(languageNames.at(i));
    m_ui->cboCommonWordsFiles->addItem(QStringLiteral("All six languages"));

    connect(m_ui->cboCommonWordsFiles, &QComboBox::activated, this,
            &LanguageChooser::cboCommonWordsFiles_Click);
    connect(m_ui->cmdAccept, &QPushButton::clicked, this, &LanguageChooser::cmdAccept_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &LanguageChooser::cmdCancel_Click);
}

LanguageChooser::~LanguageChooser() = default;

int LanguageChooser::choose(const QPoint& topLeft)
{
    intLanguageSelected = -1;
    move(topLeft);
    m_ui->cboCommonWordsFiles->setCurrentIndex(-1);
    m_ui->cmdAccept->setEnabled(false);
    m_ui->cmdAccept->setText(QStringLiteral("&Load common words file for this language"));
    m_ui->cmdCancel->setFocus();
    exec();
    return intLanguageSelected;
}

void LanguageChooser::cboCommonWordsFiles_Click()
{
    const int index = m_ui->cboCommonWordsFiles->currentIndex();
    m_ui->cmdAccept->setEnabled(index >= 0);
    m_ui->cmdAccept->setText(index == 6
                                 ? QStringLiteral("&Load common words file for these languages")
                                 : QStringLiteral("&Load common words file for this language"));
    if (m_ui->cmdAccept->isEnabled())
        m_ui->cmdAccept->setFocus();
    else
        m_ui->cmdCancel->setFocus();
}

void LanguageChooser::cmdAccept_Click()
{
    intLanguageSelected = m_ui->cboCommonWordsFiles->currentIndex();
    done(QDialog::Accepted);
}

void LanguageChooser::cmdCancel_Click()
{
    intLanguageSelected = -1;
    done(QDialog::Rejected);
}

void LanguageChooser::reject()
{
    cmdCancel_Click();
}
