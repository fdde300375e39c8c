#pragma once
// The bar code of an item's boleto or bill as the bank must read it: the code
// the payment-method editor stored, never one made of another bank's number,
// and checked by the check digits of its kind (the editor's own check) before
// a byte is written. Every writer that pays boletos or bills asks here.
#include "framework/LayoutCodBar.h"
#include "platform/app/Currency.h"

#include <QString>
#include <initializer_list>
#include <optional>

class TDataSet;

namespace codbar_item {

// The boleto's 44 characters: CODIGO_BARRA_BOLETO when it holds a code; else
// its parts with the code's own bank (CODIGO_BANCO_BOLETO, the bank that
// issued it, not the supplier's): bank, "9", DIGITO_CODIGO_BARRA,
// FATOR_VENCIMENTO, VALOR_DOCUMENTO in centavos and CAMPO_LIVRE. Given a
// ColunaVencimento, a payment part that holds no document value has its code
// rebuilt from that due date and VALOR_BRUTO, with the general digit worked
// out; without one, the parts are joined as they are.
QString CodigoBarrasBoleto(const TDataSet& Item, const char* ColunaVencimento);

// Why the boleto's code cannot go to the bank, as the message that refuses
// the item: no bank of the code to rebuild it with, a stored code that is not
// 44 digits, a general digit that fails, or a whole code whose parts, stored
// beside it, say otherwise (a value corrected in the editor's field grid).
std::optional<QString> ProblemaBoleto(const TDataSet& Item, const char* ColunaVencimento);

// Why the bill's or tax collection's code (first digit 8) cannot go to the
// bank: CODIGO_BARRA_BOLETO missing, not 44 digits, not a collection code or
// its general digit failing; and, where its typed line is stored
// (LINHA_DIGITAVEL_BOLETO), a block digit that fails or a line of another
// code.
std::optional<QString> ProblemaConta(const TDataSet& Item);

// A typed line of a bill that the file carries as it stands (48 digits):
// its four block digits and its general digit.
std::optional<QString> ProblemaLinhaConta(const QString& Linha);

// A boleto's typed line that the file carries as it stands (47 digits): its
// three field digits and the general digit of the bar code it stands for.
std::optional<QString> ProblemaLinhaBoleto(const QString& Linha);

// The bank that issued the boleto, as the bank register numbers it: the first
// three digits of its whole code, else CODIGO_BANCO_BOLETO; empty when neither
// is stored.
QString BancoDoBoleto(const TDataSet& Item);

// A credit in an account at the paying bank (MetodoProprio, "01" in most
// layouts) to a payee whose account is at another bank: the bank refuses or
// returns it. The message names the methods that fit (MetodosQueServem,
// e.g. "41 (TED para outro titular) ou 43 (TED para o mesmo titular)"). A
// file's bank not yet known (0) refuses nothing.
std::optional<QString> ProblemaCreditoOutroBanco(const TDataSet& Item, QStringView MetodoProprio, int BancoDoArquivo,
                                                 const QString& MetodosQueServem);

// The DOC clearing no longer runs: the bank returns a DOC after the batch was
// recorded as sent. A method that is a DOC in the layout (one of MetodosDoc)
// is refused, naming the TED method or choice that replaces it (Substituto,
// e.g. "use a modalidade 41 ou 43").
std::optional<QString> ProblemaModalidadeDoc(const TDataSet& Item, std::initializer_list<QStringView> MetodosDoc,
                                             const QString& Substituto);

// A method that is a DOC or a TED by its clearing code (Metodo, "03" in most
// CNAB 240 layouts): stored as the DOC's code (CamaraDoc, "700") or not
// stored at all, it is refused naming the TED choice (Substituto). A
// transfer, which has no part to store a code, goes as a TED.
std::optional<QString> ProblemaCamaraDoc(const TDataSet& Item, QStringView Metodo, QStringView CamaraDoc,
                                         const QString& Substituto);

// The replacements the CNAB 240 writers name.
inline QString UseTed4143() { return QStringLiteral("use a modalidade 41 (TED para outro titular) ou 43 (TED para o mesmo titular)"); }
inline QString EscolhaTedNaCamara() { return QStringLiteral("escolha TED na câmara de compensação"); }

// A part of the boleto as the writer takes it: the column as stored; where it
// is empty beside a whole boleto code that checks (a part saved before the
// editor kept both, or imported), read from the code: CODIGO_BANCO_BOLETO
// (1-3), MOEDA and CODIGO_INDICE (4), DIGITO_CODIGO_BARRA (5),
// FATOR_VENCIMENTO (6-9), CAMPO_LIVRE (20-44) and LINHA_DIGITAVEL_BOLETO (the
// typed line the code gives); CARTEIRA, NOSSO_NUMERO and the beneficiary's
// CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, CONTA_CORRENTE and
// DIGITO_CONTA_CORRENTE from the free field by the issuing bank's bar-code
// layout, empty when it has none or the layout has no such field. Only read:
// the part keeps what it stores.
QString ParteBoleto(const TDataSet& Item, const char* Coluna);

// VALOR_DOCUMENTO as ParteBoleto reads it: stored, else positions 10-19 of
// the whole code, in centavos.
Currency ValorDocumentoBoleto(const TDataSet& Item);

// The boleto's typed line as a file carries it: the digits of the stored line
// (its printed blanks, dots and hyphens dropped: what its check reads), else
// the line its whole code gives (ParteBoleto).
QString LinhaDigitavelBoleto(const TDataSet& Item);

// The boleto's whole code, when a part missing beside it is read from it:
// 44 digits, not a bill's, its general digit right. Empty otherwise.
QString CodigoInteiroQueConfere(const TDataSet& Item);

// Why a part that only the issuing bank's layout reads from a whole code
// (CARTEIRA, NOSSO_NUMERO, ...) is missing, as the message that refuses the
// item: the bank has no bar-code layout, or its layout has no such field.
// Empty when the part is stored, read from the code, or there is no whole
// code to read it from (the writer's own message says what is missing).
std::optional<QString> FaltaParteDoLayout(const TDataSet& Item, const char* Coluna, const QString& Descricao);

// The layouts the run reads the parts by, read once for each bank while
// an object of this type lives (a run); without one, each reading asks the
// database.
class TLayoutsDaExecucao {
public:
    TLayoutsDaExecucao();
    ~TLayoutsDaExecucao();
    TLayoutsDaExecucao(const TLayoutsDaExecucao&) = delete;
    TLayoutsDaExecucao& operator=(const TLayoutsDaExecucao&) = delete;

private:
    QHash<int, LayoutCodBarBanco> layouts_;
    QHash<int, LayoutCodBarBanco>* anterior_;
};

}  // namespace codbar_item
