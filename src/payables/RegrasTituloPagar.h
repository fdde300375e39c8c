#pragma once
// The rules of a payable-title row, whatever screen changes it: the defaults
// of a new title, the refresh on entering edit, the checks and derivations
// before post, what follows a post, and the checks and dependent rows of a
// delete. They are the events of the list's query Q_TituloPagar; the screens
// reach them only through that query's insert, edit, post and delete.
//
// Decisions kept here:
// - "Today" is the server's date (DataServidor) for the defaults and the
//   emission window, as for the list's criteria.
// - The due-date window holds at every post, with or without a cost split.
// - A title that was paid, or that is in an electronic payment batch, is never
//   deleted; any other takes its occurrences, approval acts, attachments,
//   payment parts and cost split with it, in the delete's own unit of work.
// - A title approved or checked while it was open keeps, at the post, the
//   columns its approval locks (compared with the stored row, read then).
// - The minimum due term is checked whenever a new title, or an open one
//   whose due date changed, is posted; a released due date and the
//   destination of a conversion are exempt.
// - A value that cannot be read (an unknown species, an enrolment that is not
//   a number, a stored complement that is not a number) stops the post with
//   the rule's own message.
#include "platform/db/Query.h"
#include "platform/db/Variant.h"

#include <QDate>
#include <QString>
#include <functional>

// What the record rules need of the detail editor.
class EditorTituloPagar {
public:
    virtual ~EditorTituloPagar() = default;
    // Lines already in the editor's cost-split query.
    virtual int LinhasCustoTituloPagar() = 0;
    // Focus to the discount-limit date (DBDateEdit4) or the species (DBEdit15), when they can take it.
    virtual void FocaDataDesconto() = 0;
    virtual void FocaEspecie() = 0;
    // The "Documento" page shown and the original due date (DBDateEdit2) focused.
    virtual void FocaVencimentoOriginal() = 0;
    // The emission date (DBDateEdit1) passed the window: disabled and greyed.
    virtual void TravaDataEmissao() = 0;
    // The company field (DBEdit20) read-only and greyed, its lookup (b_Empresa) disabled.
    virtual void TravaEmpresa() = 0;
    // The origin choice (RG_Origem) of that code disabled; the whole group for none.
    virtual void DesabilitaOrigem(QChar Codigo) = 0;
    virtual void DesabilitaOrigens() = 0;
    virtual void desabilita_origem_avulso() = 0;
    // The title's cost split is to be generated (after a post).
    virtual void GeraCustoTituloPagar() = 0;
};

// A row's value and the stored one are the same (empty text is no value;
// numbers compared as amounts, dates as dates).
bool MesmoValor(TFieldType Tipo, const Variant& Linha, const Variant& Gravado);

class RegrasTituloPagar {
public:
    // Titulo is the list's query; Empresa gives the company of the list's
    // company box (0 for "<Todas>").
    RegrasTituloPagar(TQuery* Titulo, std::function<int()> Empresa);

    void SetEditor(EditorTituloPagar* Editor) { editor_ = Editor; }
    EditorTituloPagar* Editor() const { return editor_; }

    // Binds the five events of the query to these rules.
    void Liga();

    void Q_TituloPagarAfterInsert(TDataSet* DataSet);
    void Q_TituloPagarAfterEdit(TDataSet* DataSet);
    void Q_TituloPagarBeforePost(TDataSet* DataSet);
    void Q_TituloPagarAfterPost(TDataSet* DataSet);
    void Q_TituloPagarBeforeDelete(TDataSet* DataSet);

    // A new manual title whose emission date may be typed.
    bool habilitarDataEmissao(TDataSet* DataSet);
    // Whether a title with approval or check acts may still be changed: the
    // title company's own parameter, read at each change.
    static bool PermiteAlterarAprovado(const Variant& CodigoEmpresa);
    // The server's date, without the time.
    static QDate Hoje();
    // The minimum due term of a title: the paying location's, replaced by the
    // smallest non-negative minimum of the commitments of its cost split.
    static int PrazoMinimoVencimento(const Variant& Chave, const Variant& EmpresaLocal, const Variant& Empresa);

private:
    int DiasEmissaoTituloAvulso();
    bool ValidaDataEmissao(TDataSet* DataSet);
    void SincronizaTipoDesconto(TDataSet* DataSet);
    void opcoesOrigem(TDataSet* DataSet);
    void abatimentoDasOcorrencias(TDataSet* DataSet);
    void excluiDependentes(const Variant& Chave);
    void confereAprovado(TDataSet* DataSet);
    void conferePrazoMinimo(TDataSet* DataSet);

    TQuery* titulo_;
    std::function<int()> empresa_;
    EditorTituloPagar* editor_ = nullptr;
    // CODIGO_FAVORECIDO as the edit began.
    Variant favorecidoInicial_;
};
