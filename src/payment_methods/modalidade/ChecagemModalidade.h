#pragma once
// The checks a payment part passes before it is stored, as one pure function
// of the row, the title's totals and values, the configuration and the paying
// bank's layout: the first failure (its text, box kind and the editor control
// to focus) or the column changes the checks make (key kind widened, digits
// recomputed, bar code cleared, boleto bank defaulted).
//
// Decisions kept here:
// - Banco Real is checked under both of its codes, 356 (its tab and rules)
//   and 275.
// - A changed part takes its old amount off the committed total only when
//   the total holds it (a rejected or settled part holds nothing).
// - Nothing changes when a check fails: the changes are the passing run's.
#include "platform/app/Currency.h"
#include "platform/db/Variant.h"
#include "platform/ui/Dialogs.h"

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// A payment part's values by column name in upper case.
using ValoresModalidade = QHash<QString, Variant>;

struct ContextoChecagemModalidade {
    ValoresModalidade linha;
    bool nova = false;  // being inserted
    // The stored amount of the part when the committed total holds it, else 0.
    Currency valorAntigoNoTotal;
    // Q_Total_Modalidade: VALOR_TOTAL and VALOR_MODALIDADE_BAIXADA.
    Currency valorTotal;
    Currency valorBaixado;
    // The title's VALOR, VALOR_ABERTO, VALOR_ATUALIZADO and VALOR_LIQUIDO.
    Currency valorTitulo;
    Currency valorAberto;
    Currency valorAtualizado;
    Currency valorLiquido;
    bool validarCnpjCpf = false;  // validar_cnpj_cpf = 1
    QString leiautePagfor;        // the paying bank's layout ("CNAB 240", ...)
};

// The editor control a failure sends the focus to.
enum class FocoModalidade { Nenhum, Valor, DescricaoModalidade };

struct FalhaModalidade {
    QString texto;
    TMsgDlgType tipo = TMsgDlgType::Warning;
    FocoModalidade foco = FocoModalidade::Nenhum;
};

struct ResultadoChecagemModalidade {
    std::optional<FalhaModalidade> falha;
    // Columns to write, in the order the checks set them (empty on failure).
    std::vector<std::pair<QString, Variant>> alteracoes;
};

// The checks of the paying bank: payee document, PIX key and QR code.
ResultadoChecagemModalidade ChecaBancoModalidade(const ContextoChecagemModalidade& Contexto);
// The checks that follow the boleto grid's write-back: amount, boleto value,
// Bradesco account, paying bank, same-bank rules, bar code and boleto dates.
ResultadoChecagemModalidade ChecaGravacaoModalidade(const ContextoChecagemModalidade& Contexto);
// Both, the second over the first's changes.
ResultadoChecagemModalidade ChecaModalidade(const ContextoChecagemModalidade& Contexto);

// The payee-document check alone (nothing when it passes).
std::optional<FalhaModalidade> ValidaDocumentoFavorecido(const ValoresModalidade& Linha, bool ValidarCnpjCpf);

// The payee's person type a rule's default gives way to: "J" for a document
// of 14 characters (digits, or capital letters as well), "F" for 11 digits
// (punctuation aside); the default when the document is empty or neither.
QString TipoPessoaDoDocumento(const Variant& Documento, const QString& Padrao);

// The value rounded to that many decimal places (0 to 4), ties to even.
Currency ArredondaValor(int Casas, Currency Valor);
