/*
 * A modal list of language names plus an "All six languages" item. choose() resets the window to
 * no selection, runs it modally and returns the index picked, or -1 after Cancel, Escape or the
 * close box. The accept button is enabled only once an item is picked, and its wording switches to
 * the plural for index 6.
 */
#include "ui/language_chooser.h"

#include "ui_language_chooser.h"

LanguageChooser::LanguageChooser(const QStringList& languageNames, const QString& caption,
                                 QWidget* parent)
    : QDialog(parent), m_ui(new Ui::LanguageChooser)
{
    m_ui->setupUi(this);
    setModal(true);
    setWindowTitle(caption);
    // At most six names are taken. With six names the added item has index 6, which
    // onLanguageChanged treats as all languages.
    for (int i = 0; i < 6 && i < languageNames.size(); ++i)
        m_ui->languageCombo->addItem(languageNames.at(i));
    m_ui->languageCombo->addItem(QStringLiteral("All six languages"));

    connect(m_ui->languageCombo, &QComboBox::activated, this, &LanguageChooser::onLanguageChanged);
    connect(m_ui->acceptButton, &QPushButton::clicked, this, &LanguageChooser::onAcceptClicked);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &LanguageChooser::onCancelClicked);
}

LanguageChooser::~LanguageChooser() = default;

int LanguageChooser::choose(const QPoint& topLeft)
{
    // Each call starts from nothing: no item selected, accept disabled and the focus on Cancel, so
    // a choice left over from an earlier call cannot be confirmed with Enter.
    languageIndex = -1;
    move(topLeft);
    m_ui->languageCombo->setCurrentIndex(-1);
    m_ui->acceptButton->setEnabled(false);
    m_ui->acceptButton->setText(QStringLiteral("&Load common words file for this language"));
    m_ui->cancelButton->setFocus();
    // exec blocks until onAcceptClicked or onCancelClicked calls done(); both of them set
    // languageIndex first.
    exec();
    return languageIndex;
}

void LanguageChooser::onLanguageChanged()
{
    const int index = m_ui->languageCombo->currentIndex();
    m_ui->acceptButton->setEnabled(index >= 0);
    m_ui->acceptButton->setText(index == 6
                                    ? QStringLiteral("&Load common words file for these languages")
                                    : QStringLiteral("&Load common words file for this language"));
    if (m_ui->acceptButton->isEnabled())
        m_ui->acceptButton->setFocus();
    else
        m_ui->cancelButton->setFocus();
}

void LanguageChooser::onAcceptClicked()
{
    // The index runs from 0 to 6, and 6 is the all-languages item.
    languageIndex = m_ui->languageCombo->currentIndex();
    done(QDialog::Accepted);
}

void LanguageChooser::onCancelClicked()
{
    languageIndex = -1;
    done(QDialog::Rejected);
}

void LanguageChooser::reject()
{
    onCancelClicked();
}
