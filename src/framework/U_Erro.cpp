/*
 * Turns exceptions into what the user sees. HandleException wraps Translate, which ignores a
 * silent abort, answers a message containing "CTB_ONLINE" with the list of inconsistencies and
 * shows the rest in the modal form. Both routes run statements on "Data_Base", so a transaction
 * that has already failed is checked for first and leads to the plain technical text.
 * sMensagemTecnica carries that text from mostraMensagem to the copy command of the popup menu.
 */
#include "framework/U_Erro.h"

#include "framework/BarraFerramentas.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"

#include <zorva/errors.h>

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

TF_Erro* F_Erro = nullptr;

// Exception holds its text as a QString and is returned as it is; other exceptions offer only
// bytes, which are read as UTF-8.
QString MensagemDe(const std::exception& E)
{
    if (auto* e = dynamic_cast<const Exception*>(&E))
        return e->Message();
    return QString::fromUtf8(E.what());
}

QString MensagemTecnicaDe(const std::exception& E)
{
    // The code goes in front, as the host's own database puts its error
    // number: the message function takes only the text, and a code the library
    // wrote at the start cannot be imitated by anything the server quotes.
    if (auto* e = dynamic_cast<const EDatabaseError*>(&E); e && !e->SqlState().isEmpty())
        return QStringLiteral("SQLSTATE %1: %2").arg(e->SqlState(), e->Message());
    // Reached by errors from outside the database and by database errors with an empty SQLSTATE;
    // neither gets a prefix.
    return MensagemDe(E);
}

bool ConexaoPerdida(const std::exception& E)
{
    // The cast gives null for other exception types, which therefore never count as a lost
    // connection. A state such as 08006 matches, 23505 does not.
    auto* e = dynamic_cast<const EDatabaseError*>(&E);
    return e && e->SqlState().startsWith(QStringLiteral("08"));
}

namespace {
QPixmap fundo(const QSize& size)
{
    // A painter cannot work on a pixmap without area, so an empty size becomes 1 x 1.
    QPixmap p(size.isEmpty() ? QSize(1, 1) : size);
    QPainter g(&p);
    QLinearGradient grad(0, 0, 0, p.height());
    grad.setColorAt(0, QColor(255, 255, 255));
    grad.setColorAt(1, QColor(226, 234, 246));
    g.fillRect(p.rect(), grad);
    g.setPen(QColor(120, 140, 170));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height. For 460 x 210
    // the rectangle is cut to 459 x 209, which keeps the right and bottom edges inside the
    // picture.
    g.drawRect(p.rect().adjusted(0, 0, -1, -1));
    return p;
}
}  // namespace

TF_Erro::TF_Erro(QObject* owner) : TForm(owner, QStringLiteral("F_Erro"))
{
    SetCaption(QStringLiteral("Mensagem"));
    SetBorderStyle(TBorderStyle::bsNone);
    SetPosition(TPosition::poScreenCenter);
    SetColor(clWhite);
    SetClientSize(460, 210);
    SetKeyPreview(true);
    Image1 = new TImage(this, QStringLiteral("Image1"));
    Image1->SetStretch(true);
    Image1->SetAlign(TAlign::alClient);
    Image2 = new TImage(this, QStringLiteral("Image2"));
    Image2->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->SetBounds(16, 16, 48, 48);
    Memo1 = new TMemo(this, QStringLiteral("Memo1"));
    Memo1->SetReadOnly(true);
    Memo1->SetBorder(false);
    Memo1->setStyleSheet(QStringLiteral("background: transparent"));
    Memo1->SetBounds(80, 16, 364, 140);
    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->Add(QStringLiteral("Copiarinformaestcnicas1"), QStringLiteral("Copiar informações técnicas"),
                                              QKeySequence(), [this](QObject* s) { Copiarinformaestcnicas1Click(s); });
    // Return runs the same handler as the OK button. The window has no border, so closing depends
    // on the button, this menu item and Esc.
    Fechar1 = PopupMenu1->Add(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return),
                              [this](QObject* s) { SpeedButton1Click(s); });
    Memo1->SetPopupMenu(PopupMenu1);
    SpeedButton1 = new TSpeedButton(this, QStringLiteral("SpeedButton1"));
    SpeedButton1->SetCaption(QStringLiteral("&OK"));
    SpeedButton1->SetFontBold(true);
    SpeedButton1->SetBounds(364, 168, 80, 28);
    SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
    Image1->SetPicture(fundo(size()));
}

void TF_Erro::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    // The gradient and outline are drawn for one exact size, so they are made again for the new
    // one. The image then goes to the back, or it could cover the memo and the button.
    Image1->SetPicture(fundo(size()));
    Image1->lower();
}

void TF_Erro::SpeedButton1Click(QObject*) { SetModalResult(mrOk); }

void TF_Erro::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift) { TeclaEsc(Key, Shift, SpeedButton1); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*)
{
    QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), Memo1->Text(), QString(),
                      QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    // Line ends are first reduced to "\n" and then widened to "\r\n". Widening directly would turn
    // an existing "\r\n" into "\r\r\n". The replacement works on a copy because the list's lines
    // are const.
    for (const QString& l : lines)
        text += QString(l).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"))
                + QStringLiteral("\r\n");
    ClipboardSetText(text);
}

void TF_Erro::mostraMensagem(const QString& tecnica)
{
    // Stored before the query, so the copy command has the technical text whichever wording the
    // memo ends up with.
    sMensagemTecnica = tecnica;
    QString usuario;
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (db && db->InFailedTransaction()) {
        // The session's transaction takes no statement before the host ends it.
        usuario = tecnica;
    } else {
        // The query lives only in this block and is gone before ShowModal, so it does not stay
        // open while the user reads the message.
        TQuery q(this);
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL().Add(QStringLiteral("select zorva.pkg_erro__mensagem_erro(:1) mensagem from zorva.dual"));
        q.ParamByName(QStringLiteral("1")).SetAsString(tecnica);
        q.Open();
        usuario = q.FieldByName(QStringLiteral("mensagem"))->AsString();
        // A blank answer from the message function falls back to the technical text, so the form
        // does not open empty.
        if (usuario.trimmed().isEmpty())
            usuario = tecnica;
    }
    Memo1->SetText(usuario);
    setProperty("textoConsole", usuario);
    ShowModal();
}

void TF_Erro::contabilizacao()
{
    {
        // Records the inconsistencies before the form reads them. This stands outside the try
        // below, so a failure here passes on without the clean-up.
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL().Add(QStringLiteral("DO $$BEGIN  PERFORM zorva_fis.pkg_inconsistencia_contabil__grava_inconsistencia();END$$"));
        q.ExecSQL();
    }
    // Shared by the normal and the failing path: frees the form, then resets the package and
    // empties the table, so the next run does not list this run's rows.
    auto limpa = [] {
        FreeAndNil(F_ProcessarContabilizacaoInconsistencia);
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL().Add(QStringLiteral("DO $$BEGIN  PERFORM zorva_fis.pkg_inconsistencia_contabil__zera_inconsistencia();"
                                   "  DELETE FROM zorva_fis.inconsistencia_contabilizacao;END$$"));
        q.ExecSQL();
    };
    try {
        F_ProcessarContabilizacaoInconsistencia =
            CreateForm<TF_ProcessarContabilizacaoInconsistencia>(&TApplication::instance());
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->Close();
        // Closing first forces a fresh read, even if the query was already open when the form was
        // created.
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->Open();
        // With no rows no window appears, and control goes straight on to the clean-up.
        if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->IsEmpty())
            F_ProcessarContabilizacaoInconsistencia->ShowModal();
    } catch (...) {
        try {
            limpa();
        } catch (...) {
            // the first failure is the one that passes on
        }
        throw;
    }
    // Outside the try on purpose: a failure of the clean-up itself goes to the caller and does not
    // make limpa run a second time.
    limpa();
}

void TF_Erro::Translate(QObject*, const std::exception& E)
{
    if (dynamic_cast<const EAbort*>(&E))
        return;
    const QString mensagem = MensagemTecnicaDe(E);
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    // In a failed transaction the accounting branch could not run its first statement, so even a
    // "CTB_ONLINE" error is then shown as an ordinary message.
    if (mensagem.contains(QStringLiteral("CTB_ONLINE")) && !(db && db->InFailedTransaction()))
        contabilizacao();
    else
        mostraMensagem(mensagem);
}

void TF_Erro::HandleException(const std::exception& E)
{
    // Translate may raise from its own queries. The catch then holds two errors: E, the one to
    // report, and again, the one that stopped the report. Either can reveal a lost connection, for
    // instance when E is an ordinary error and the link drops during the message query.
    try {
        Translate(this, E);
    } catch (const std::exception& again) {
        // Without the database there is no user text to ask for.
        const QString usuario = ConexaoPerdida(E) || ConexaoPerdida(again)
                                    ? QStringLiteral("A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.")
                                          + QStringLiteral("\n\n")
                                    : QString();
        // The order is the advice on the lost connection, if there is any, then the original
        // error, then the second one.
        MessageDlg(usuario + MensagemTecnicaDe(E) + QStringLiteral("\n\n") + MensagemTecnicaDe(again), TMsgDlgType::Error,
                   mbOK);
    }
}
