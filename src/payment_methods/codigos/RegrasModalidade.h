#pragma once
// The change rules of the paying banks' modality lists, as functions of the
// payment part (its values and state), the chosen text and what the rules ask
// the database: they return the columns to write, the messages to show and
// the steps the editor runs afterwards. No widget is touched here; the
// editor's binder applies the result.
#include "payment_methods/codigos/CodigosModalidade.h"
#include "platform/ui/Dialogs.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

enum class EstadoLinha { Consulta, Edicao, Inclusao };

// The payment part as the rules read it: column (upper case) → value.
class LinhaModalidade {
public:
    LinhaModalidade() = default;
    LinhaModalidade(std::initializer_list<std::pair<QString, Variant>> valores);
    Variant Valor(const QString& Coluna) const;
    void Define(const QString& Coluna, const Variant& Valor);
    // Same values column by column; null and an empty text are the same.
    bool operator==(const LinhaModalidade& Outra) const;

private:
    QHash<QString, Variant> valores_;
};

// What the rules ask the database. A lookup that finds nothing gives Null.
class ConsultasModalidade {
public:
    virtual ~ConsultasModalidade() = default;
    // NOME of the bank in the register.
    virtual Variant NomeBanco(const Variant& CodigoBanco) = 0;
    // The supplier's default bank for a Santander part: the stored part's own
    // bank, else the supplier's, else that of an active account of its entity.
    virtual Variant BancoPadraoFornecedor(const Variant& SequencialTitulo, const Variant& IdTituloModalidade) = 0;
    // The supplier's PIX key and its kind.
    virtual Variant ChavePixFornecedor(const Variant& CodigoFornecedor) = 0;
    virtual Variant TipoChaveFornecedor(const Variant& CodigoFornecedor) = 0;
};

// What the rules read besides the part: the current row of the payable-title list.
struct ContextoModalidade {
    EstadoLinha Estado = EstadoLinha::Edicao;
    Variant CodigoFornecedor;   // the title's supplier
    QString ObservacaoPagfor;   // the title's observation for the electronic payment
    ConsultasModalidade* Consultas = nullptr;
};

struct MensagemModalidade {
    TMsgDlgType Tipo;
    QString Texto;
    QString Titulo;  // empty: the dialog's own
    bool operator==(const MensagemModalidade&) const = default;
};

struct ResultadoModalidade {
    // The columns whose value the rule changes, each once, with its final
    // value, in the order first written; nothing for a column left as it was.
    std::vector<EscritaColuna> Escritas = {};
    // Shown in this order, before the steps.
    std::vector<MensagemModalidade> Mensagens = {};
    // The page the rule makes active on the bank tab (empty: none).
    QString PaginaAtiva = {};
    // Handlers of the editor to run after the writes, in order
    // ("AjustaTelaModalidade", a bank edit's exit rule).
    QStringList Seguimentos = {};
    // The part as it stands after the writes.
    LinhaModalidade Linha = {};
};

inline const QString MensagemContaSantander = QStringLiteral(
    "Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para efetuar o pagamento!!");
inline const QString TituloContaSantander = QStringLiteral(".:: Somente Transferência Bancária ::.");
inline const QString MensagemObservacaoSantander = QStringLiteral(
    "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não permite o envio.\r\n"
    "Por Favor verificar.");

// One rule per list. Texto is the item chosen (the list's text, also stored
// in DESCRICAO_MODALIDADE); a text no item has assigns no code.
ResultadoModalidade AplicaFormaLancamentoBB(const LinhaModalidade& Linha, const ContextoModalidade& Contexto);
ResultadoModalidade dbFormaLancamentoChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                            const QString& Texto);
ResultadoModalidade dbFormaLancamentoRealChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                                const QString& Texto);
ResultadoModalidade dbFormaLancamentoSantanderChange(const LinhaModalidade& Linha,
                                                     const ContextoModalidade& Contexto, const QString& Texto);
ResultadoModalidade dbFormaLancamentoItauChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                                const QString& Texto);
ResultadoModalidade DBCBFormaLancamentoBradescoChange(const LinhaModalidade& Linha,
                                                      const ContextoModalidade& Contexto, const QString& Texto);
ResultadoModalidade DBComboBox1Change(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                      const QString& Texto);
ResultadoModalidade DBComboBox2Change(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                      const QString& Texto);
ResultadoModalidade dbFormaLancamentoUnbChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                               const QString& Texto);
ResultadoModalidade dbFormaLancamentoCtbChange(const LinhaModalidade& Linha, const ContextoModalidade& Contexto,
                                               const QString& Texto);

// The rule of a bank's list, for the binder and the host's table.
ResultadoModalidade AplicaModalidade(BancoModalidade Banco, const LinhaModalidade& Linha,
                                     const ContextoModalidade& Contexto, const QString& Texto);
