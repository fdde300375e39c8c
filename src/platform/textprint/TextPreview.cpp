/*
 * Draws a job's pages on screen one at a time, and turns the set-up dialog's widgets into a
 * Destination. In the preview the buttons lead to showPage, which alone moves the current page and
 * refreshes picture and status together. In the set-up dialog nothing is stored while the user
 * edits: chosen() reads the widgets afresh, and problem() and the replace question both work on
 * what it returns. The checks run when OK is pressed and again in runSetupDialog after the dialog
 * closes, with the remembered file name keeping the question from being asked twice.
 */
#include "platform/textprint/TextPreview.h"

#include "platform/textprint/TextRender.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace textprint {

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace

// Keeps its own copy of the pages, so the caller's vector need not outlive the window. The labels
// must exist before showPage(1), which writes to both.
TextPreview::TextPreview(const std::vector<ReadPage>& pages, QWidget* parent) : QDialog(parent), pages_(pages)
{
    setObjectName(QStringLiteral("TextPreview"));
    setWindowTitle(QStringLiteral("Visualização da impressão"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QToolButton* first = toolButton(this, "Primeira", QStringLiteral("|<"), QStringLiteral("Primeira página"));
    QToolButton* prior = toolButton(this, "Anterior", QStringLiteral("<"), QStringLiteral("Página anterior"));
    QToolButton* next = toolButton(this, "Proxima", QStringLiteral(">"), QStringLiteral("Próxima página"));
    QToolButton* last = toolButton(this, "Ultima", QStringLiteral(">|"), QStringLiteral("Última página"));
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("Fechar"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(prior), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(last)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(status_);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    // Made without a parent because setWidget hands it to the scroll area, which then owns and
    // deletes it.
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("Pagina"));
    scroll_->setWidget(image_);
    layout->addWidget(scroll_, 1);

    QObject::connect(first, &QToolButton::clicked, this, [this] { showPage(1); });
    // May ask for page 0, as the next button may ask for one past the end: showPage brings both
    // back into range, so the buttons need no disabling.
    QObject::connect(prior, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    QObject::connect(next, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    QObject::connect(last, &QToolButton::clicked, this, [this] { showPage(int(pages_.size())); });
    QObject::connect(close, &QPushButton::clicked, this, [this] { accept(); });

    showPage(1);
    // Used as they are when there are no pages, since the label then holds a short text and no
    // picture to measure.
    int w = 900, h = 640;
    if (!pages_.empty()) {
        // The additions leave room around the page for the bar, margins and scroll bars. A page of
        // 8 by 11 inches is 768 by 1056 pixels at 96 dpi, which gives a width of 828 and a height
        // of 1156, cut to 900; the rest is reached by scrolling.
        w = qMin(1200, image_->sizeHint().width() + 60);
        h = qMin(900, image_->sizeHint().height() + 100);
    }
    resize(qMax(w, 520), qMax(h, 240));
}

void TextPreview::showPage(int page)
{
    // Handled apart because qBound needs its upper limit to be no less than its lower one, and
    // with no pages that limit would be 0.
    if (pages_.empty()) {
        page_ = 0;
        image_->setText(QStringLiteral("Nenhuma página"));
        image_->adjustSize();
    } else {
        page_ = qBound(1, page, int(pages_.size()));
        // The page is drawn anew at each call, so a long job holds just one picture at a time.
        // Page numbers count from 1, the vector from 0.
        image_->setPixmap(QPixmap::fromImage(renderPage(pages_[size_t(page_ - 1)], 96)));
        // The scroll area does not resize its widget by default, so without this a page larger
        // than the previous one would be cut off.
        image_->adjustSize();
    }
    status_->setText(status());
}

QString TextPreview::status() const
{
    return QStringLiteral("Página %1 de %2").arg(page_).arg(pages_.size());
}

TextPrinterSetup::TextPrinterSetup(const Destination& current, const Settings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TextPrinterSetup"));
    setWindowTitle(QStringLiteral("Configurar impressão"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Enviar a impressão para"), this);
    auto* grid = new QGridLayout(box);

    Fila = new QRadioButton(QStringLiteral("Fila de &impressão:"), box);
    Fila->setObjectName(QStringLiteral("Fila"));
    NomeFila = new QLineEdit(box);
    NomeFila->setObjectName(QStringLiteral("NomeFila"));
    NomeFila->setPlaceholderText(QStringLiteral("fila padrão do sistema"));
    // The queue chosen earlier wins over the configured one; with both empty the placeholder
    // shows.
    NomeFila->setText(current.queue.isEmpty() ? settings.queue : current.queue);

    Arquivo = new QRadioButton(QStringLiteral("&Arquivo:"), box);
    Arquivo->setObjectName(QStringLiteral("Arquivo"));
    NomeArquivo = new QLineEdit(box);
    NomeArquivo->setObjectName(QStringLiteral("NomeArquivo"));
    NomeArquivo->setText(current.file);
    NomeArquivo->setMinimumWidth(260);
    ProcuraArquivo = toolButton(box, "ProcuraArquivo", QStringLiteral("..."), QStringLiteral("Escolher o arquivo"));

    Tela = new QRadioButton(QStringLiteral("&Visualizar na tela"), box);
    Tela->setObjectName(QStringLiteral("Tela"));

    auto* group = new QButtonGroup(this);
    group->addButton(Fila);
    group->addButton(Arquivo);
    group->addButton(Tela);
    grid->addWidget(Fila, 0, 0);
    grid->addWidget(NomeFila, 0, 1, 1, 2);
    grid->addWidget(Arquivo, 1, 0);
    grid->addWidget(NomeArquivo, 1, 1);
    grid->addWidget(ProcuraArquivo, 1, 2);
    grid->addWidget(Tela, 2, 0, 1, 3);
    layout->addWidget(box);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancelar"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });

    // Done before the toggled signals are connected, so the first state of the fields comes from
    // the updateEnabled call that ends the constructor.
    switch (current.kind) {
    case DestinationKind::Queue: Fila->setChecked(true); break;
    case DestinationKind::File: Arquivo->setChecked(true); break;
    case DestinationKind::Preview: Tela->setChecked(true); break;
    }
    // Moving the choice from one button to another fires this twice, once for each button;
    // updateEnabled reads all states again, so the order does not matter.
    for (QRadioButton* b : {Fila, Arquivo, Tela})
        QObject::connect(b, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    QObject::connect(ProcuraArquivo, &QToolButton::clicked, this, [this] {
        FileDialogOptions o;
        o.title = QStringLiteral("Gravar a impressão em");
        o.fileName = NomeArquivo->text();
        o.filter = QStringLiteral("Arquivos de impressão (*.prn)|*.prn|Todos os arquivos (*.*)|*.*");
        o.defaultExt = QStringLiteral("prn");
        // Asked once, on OK.
        o.confirmOverwrite = false;
        const QString path = Dialogs().SaveFile(o);
        // An empty path leaves the name already typed in place.
        if (!path.isEmpty())
            NomeArquivo->setText(path);
    });
    updateEnabled();
}

// Disabling a field keeps its text, so the user can switch between destinations and back without
// typing it again.
void TextPrinterSetup::updateEnabled()
{
    NomeFila->setEnabled(Fila->isChecked());
    NomeArquivo->setEnabled(Arquivo->isChecked());
    ProcuraArquivo->setEnabled(Arquivo->isChecked());
}

Destination TextPrinterSetup::chosen() const
{
    Destination d;
    // The queue is the fallback when neither of the other two buttons is checked. Both texts are
    // returned whatever the kind, so callers must look at the kind first.
    d.kind = Arquivo->isChecked() ? DestinationKind::File : Tela->isChecked() ? DestinationKind::Preview : DestinationKind::Queue;
    d.queue = NomeFila->text().trimmed();
    d.file = NomeArquivo->text().trimmed();
    return d;
}

QString TextPrinterSetup::problem() const
{
    const Destination d = chosen();
    if (d.kind == DestinationKind::File && d.file.isEmpty())
        return QStringLiteral("Informe o arquivo em que a impressão será gravada.");
    // An empty queue name is accepted here: sendJob then takes the queue from the settings and, if
    // that is empty too, asks the print system for its default.
    if (d.kind == DestinationKind::Queue && !d.queue.isEmpty()) {
        try {
            // Reports a bad name by throwing; the message becomes the returned text, so callers
            // handle one kind of answer.
            checkQueueName(d.queue);
        } catch (const Exception& e) {
            return e.Message();
        }
    }
    return QString();
}

bool TextPrinterSetup::replaceConfirmed() const
{
    const Destination d = chosen();
    // The answer holds for one file name only: after a yes for a.prn, changing the field to an
    // existing b.prn asks again, and going back to a.prn does too once b.prn was confirmed.
    return d.kind != DestinationKind::File || !QFileInfo::exists(d.file) || replaceConfirmedFor_ == d.file;
}

bool TextPrinterSetup::confirmReplace()
{
    if (replaceConfirmed())
        return true;
    const QString file = chosen().file;
    // No is the default button, so a hasty Enter does not give up the existing file.
    if (MessageDlgPadrao(QStringLiteral("O arquivo %1 já existe. Substituí-lo pela nova impressão?").arg(file),
                         TMsgDlgType::Confirmation, mbYesNo, mbNo)
        != mrYes)
        return false;
    replaceConfirmedFor_ = file;
    return true;
}

// Returning without calling the base class keeps the dialog open with the user's entries, to be
// corrected.
void TextPrinterSetup::accept()
{
    const QString p = problem();
    if (!p.isEmpty()) {
        MessageDlg(p, TMsgDlgType::Error, mbOK);
        return;
    }
    if (!confirmReplace())
        return;
    QDialog::accept();
}

bool runSetupDialog(Destination& destination, const Settings& settings)
{
    TextPrinterSetup dialog(destination, settings);
    if (Dialogs().ShowModal(&dialog) != mrOk)
        return false;
    // A script may answer OK without pressing the button: the same checks.
    const QString p = dialog.problem();
    if (!p.isEmpty()) {
        MessageDlg(p, TMsgDlgType::Error, mbOK);
        return false;
    }
    if (!dialog.confirmReplace())
        return false;
    // Assigned only after every check has passed; on each earlier return the caller's destination
    // is unchanged.
    destination = dialog.chosen();
    return true;
}

}  // namespace textprint
