#pragma once
// The paying banks' modality lists of the payment-method editor, as data: per
// bank the items of its list (the text the list stores in DESCRICAO_MODALIDADE,
// exactly), the code each stores in MODALIDADE_PAGAMENTO and the columns each
// fills or clears. The codes are what the remittance writers send, so they are
// kept here once, free of widgets: the editor's binder applies the writes and
// runs the named steps.
//
// A choice is found by its text, never by its place in the list: a stored text
// that lost a character (the trailing tab of the Bradesco CNAB 240 items)
// selects no item and assigns no code.
#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The paying banks whose tab the editor shows. Bradesco is two: its CNAB 240
// layout and its PAG-FOR layout have different lists.
enum class BancoModalidade {
    Brasil,
    Real,
    Santander,
    Itau,
    BradescoCnab240,
    BradescoPagFor,
    Hsbc,
    Unibanco,
    Citibank,
    Banrisul,
    Safra,
    Sofisa,
    Sicoob,
};

// The pages of a bank tab that carry coded choices.
enum class PaginaBanco {
    Aba,                 // the bank tab itself, beside its pages (the favoured party's type)
    Credito,             // credit in account (DOC, TED, transfers)
    Titulo,              // boletos and title liquidation
    ContasCodigoBarras,  // bills and taxes by bar code
    Tributo,             // taxes without bar code
    Ipva,                // vehicle taxes
    Pix,
    Doc,                 // Bradesco PAG-FOR DOC/TED page, its full purpose list
    DocMesmaTitularidade,  // the same page's short purpose list, for a transfer to the same holder
    Dda,                 // Bradesco PAG-FOR title tracking
};

// A paying bank's tab in the editor: its name and caption, the list on it
// where the clerk chooses the method (the lookup of the view-driven banks;
// the others' is their TabelaModalidades' control), and the page with an
// FGTS payment box. The editor builds its tabs from these, in their order,
// and the rules read them.
struct AbaModalidade {
    BancoModalidade Banco;
    QString Aba;
    QString Legenda;
    QString Lista = {};  // empty: the control of the bank's TabelaModalidades
    std::optional<PaginaBanco> CaixaFgts = {};
};

// Every bank's tab, in the page control's order.
const std::vector<AbaModalidade>& AbasModalidade();
// The bank's tab; nothing for a bank without one.
const AbaModalidade* AbaModalidadeDe(BancoModalidade Banco);
// The name of the list the clerk chooses the bank's method in.
QString ListaDaAba(const AbaModalidade& Aba);

// The bank tab of a paying bank (CODIGO_BANCO_MODALIDADE) and its remittance
// layout (the row's LEIAUTE_PAGFOR); nothing for a bank the editor has no tab for.
std::optional<BancoModalidade> BancoModalidadeDe(qint64 CodigoBanco, const QString& LeiautePagfor);

// One column written by a choice: a value, or Null to clear it. Insert-only
// writes apply only while the payment part is new (not yet posted).
struct EscritaColuna {
    QString Coluna;
    Variant Valor;
    bool SoNaInclusao = false;

    bool Limpa() const { return VarIsNull(Valor); }
    bool operator==(const EscritaColuna&) const = default;
};

// What a choice needs beyond plain writes: lookups, conditions on the row,
// messages or the page to show. The handlers carry them out in list order,
// after the item's writes.
enum class PassoModalidade {
    // Santander, any choice but the first item, row in edit or insert and
    // paying bank 33: the supplier's default bank and its name.
    BancoPadraoSantander,
    // Santander "Crédito em Conta Corrente": message and bank 33 unless the
    // payee's bank already is 33.
    ContaNoSantander,
    // Real bills and taxes by bar code, new row: purpose "98" unless the FGTS
    // box is checked.
    FinalidadeSemFgts,
    // PIX transfer: key and key type from the title's supplier when empty; the
    // bank's PIX page active.
    ChavePixDoFornecedor,
    // PIX QR code (and transfer): the bank's PIX page active.
    AtivaPaginaPix,
    // After the choice: unless MODALIDADE_PAGAMENTO is now "16", the INSS
    // payment parameter is cleared.
    LimpaInssForaDe16,
    // HSBC credit page: bank 399 when the bank edit holds nothing, then the
    // bank name.
    BancoPadraoHsbc,
    // HSBC title page: bank 399 when empty, then the title-bank rule.
    BancoTituloHsbc,
    // HSBC titles of other banks: a payee bank 399 is cleared.
    RetiraBancoHsbc,
    // PAG-FOR third-party title: the title-bank rule when a bank is set.
    BancoTituloPagFor,
};

struct ItemModalidade {
    QString Texto;    // exactly as stored in DESCRICAO_MODALIDADE
    QString Codigo;   // empty: the item assigns no code (HSBC's blank item)
    std::vector<EscritaColuna> Escritas = {};
    std::vector<PassoModalidade> Passos = {};
    // Santander: the modality may be sent to the bank although the title has
    // an observation for the electronic payment.
    bool PermiteEnvio = false;
    // PAG-FOR and HSBC, which show their own pages: the page the choice makes
    // active and the caption it gives it (empty: the page keeps its own).
    QString Pagina = {};
    QString LegendaPagina = {};
};

struct TabelaModalidades {
    BancoModalidade Banco;
    QString Controle;       // the list on the bank tab
    // The rule runs only on a part paid through this bank (its code; 0: any),
    // the screen dispatcher still following.
    qint64 SoNoBanco = 0;
    bool Ordenada = false;  // the list shows its items sorted (Bradesco CNAB 240)
    bool SoMouse = false;   // every key is discarded: the choice is made with the mouse
    // Ends with the screen dispatcher; PAG-FOR and HSBC set their own pages.
    bool AjustaTela = true;
    std::vector<EscritaColuna> Preludio = {};
    std::vector<PassoModalidade> PassosPreludio = {};
    std::vector<ItemModalidade> Itens = {};  // in the order the list shows them
    std::vector<EscritaColuna> SemItem = {};  // after the writes when no item matches
    std::vector<PassoModalidade> PassosPosludio = {};
};

// The nine banks with a fixed modality list; nothing for the view-driven ones
// (Banrisul, Safra, Sofisa, Sicoob), whose modalities come from the database.
const TabelaModalidades* TabelaModalidadesDe(BancoModalidade Banco);
const std::vector<const TabelaModalidades*>& TabelasModalidades();

// The item whose text is exactly Texto; nothing when none is.
const ItemModalidade* ItemPorTexto(const TabelaModalidades& Tabela, const QString& Texto);
// Place of that item in the list; -1 when none.
int PosicaoDoTexto(const TabelaModalidades& Tabela, const QString& Texto);
// The texts of the list, in its order.
QStringList TextosDaLista(const TabelaModalidades& Tabela);

// The writes in force for a row new (Inserindo) or stored: insert-only writes
// drop out of a stored row's list.
std::vector<EscritaColuna> EscritasEmVigor(const std::vector<EscritaColuna>& Escritas, bool Inserindo);

// Short name of a bank and of a step, as the host's table and the logs print them.
QString NomeBancoModalidade(BancoModalidade Banco);
QString NomePassoModalidade(PassoModalidade Passo);
