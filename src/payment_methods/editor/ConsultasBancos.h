#pragma once
// Lookups and small field rules repeated on the bank tabs of the
// payment-method editor: the supplier bank's name, the INSS payment code,
// the Citibank branch, the search buttons and the F3 key. Each family is a
// table of its members (control names) and one rule over the row, so the
// editor only binds them (LigaConsultasBancos.cpp).
//
// Decisions kept here:
// - A name rule gives its whole effect (writes, message, focus) before any
//   of it is put on the form: run by the screen rules it never stops them
//   halfway; only leaving the edit itself keeps the focus there by an abort.
// - The INSS code is one lookup for both columns: found, the id and the
//   description; not found, both cleared with the message (HSBC too); a
//   database error is not swallowed, it reaches the error form.
// - F3 never clicks a disabled button: a button the favoured party's lock or
//   a screen rule turned off stays off for the key as for the mouse.
// - Every looked-up value travels as a bound parameter.
#include "framework/U_Rotinas_Banco.h"
#include "platform/db/Variant.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// What the rules ask the database; the editor gives the real one, tests a fake.
class ConsultasCampos {
public:
    virtual ~ConsultasCampos() = default;
    // NOME of ZORVA_FIN.BANCO for the code; Null when there is none.
    virtual Variant NomeBanco(const Variant& codigo) = 0;
    struct ParametroInss {
        Variant id, descricao;
    };
    // The payroll parameter with that CODIGO; nullopt when there is none.
    virtual std::optional<ParametroInss> BuscaParametroInss(qint64 codigo) = 0;
    // "Filial" of the branch list's row with that "Código"; empty when none.
    virtual QString NomeFilial(const QString& codigo) = 0;
};

// The database answers, every value bound. The branch query wraps the
// editor's own branch list.
class ConsultasCamposBanco : public ConsultasCampos {
public:
    explicit ConsultasCamposBanco(std::function<QString()> listaFiliais) : listaFiliais_(std::move(listaFiliais)) {}
    Variant NomeBanco(const Variant& codigo) override;
    std::optional<ParametroInss> BuscaParametroInss(qint64 codigo) override;
    QString NomeFilial(const QString& codigo) override;
    // The statement NomeFilial runs (the list, then the bound code).
    QString SqlFilial() const;

private:
    std::function<QString()> listaFiliais_;
};

// The two fixed lists of the editor, as program text: the Unibanco GPS codes
// ("Código", "Descrição", "Tipo documento") and the Citibank branches
// ("Código", "Filial").
SqlText SqlTipoDocUnb();
SqlText SqlFilialCitiBank();

using GravacoesCampos = std::vector<std::pair<QString, Variant>>;

// ---------------------------------------------------------------- bank name

enum class RegraNome {
    ComMensagem,      // view-driven credit pages: unknown bank refused
    Silenciosa,       // unknown bank: empty name
    BancoDoBrasil,    // silent; empty code changes nothing; bank 1 clears the clearing code
    BradescoCnab240,  // silent, then a message and the focus back
    PagFor,           // name only, errors ignored
    Hsbc,             // as PagFor, only for a code other than 0
};

struct MembroNome {
    const char* edit;
    RegraNome regra;
};
std::span<const MembroNome> MembrosNomeBanco();
const MembroNome* MembroNomeDe(const QString& edit);

struct EfeitoNome {
    GravacoesCampos Gravacoes;
    QString Mensagem;    // error dialog with OK; empty: none
    bool Foca = false;   // the focus goes back to the bank edit
    bool Aborta = false; // leaving the edit is refused (the focus stays)
};
// TextoEdit: the edit's text; Codigo: the row's CODIGO_BANCO_FORNECEDOR.
EfeitoNome RegraNomeBanco(RegraNome Regra, const QString& TextoEdit, const Variant& Codigo, ConsultasCampos& Consultas);

// ---------------------------------------------------------------- INSS code

struct EfeitoInss {
    GravacoesCampos Gravacoes;
    QString Mensagem;  // error dialog with OK; empty: none
};
// Null or 0: nothing. A database error reaches the caller.
EfeitoInss RegraCodigoInss(const Variant& Codigo, ConsultasCampos& Consultas);
QString MensagemInssNaoLocalizado();

// ---------------------------------------------------------------- Citibank branch

// The text of the branch label: empty without a row or a code, else the
// branch's name (empty when the list lacks it).
QString RotuloFilial(bool TemLinha, const Variant& CodigoFilial, ConsultasCampos& Consultas);

// ---------------------------------------------------------------- search buttons

// A bank search: the chosen code goes into CODIGO_BANCO_FORNECEDOR and the
// edit's own exit rule runs. SpeedButton3's edit has no exit rule; after a
// choice it runs the name rule of DBEdit19 when that edit shows a code.
struct PesquisaBanco {
    const char* botao;
    const char* edit;
};
std::span<const PesquisaBanco> PesquisasBanco();

// The INSS code searches: the button, its code edit and the tab page holding it.
struct PesquisaInss {
    const char* botao;
    const char* edit;
    const char* pagina;
};
std::span<const PesquisaInss> PesquisasInss();

// The bank register buttons ("Cadastrar Bancos") of the title pages, each
// beside its page's bank edit.
struct CadastroBancos {
    const char* botao;
    const char* edit;
};
std::span<const CadastroBancos> CadastrosBancos();

// The lookup statements of the buttons, with their result columns.
SqlText SqlPesquisaBanco();  // "Nome", "Código"; result 2
SqlText SqlPesquisaInss();   // "Código", "Descrição"; result 1

// ---------------------------------------------------------------- F3

enum class CondicaoF3 { Sempre, EditHabilitado, BotaoHabilitado, BotaoVisivel, BotaoHabilitadoVisivel };
struct MembroF3 {
    const char* edit;
    const char* botao;
    CondicaoF3 condicao;
};
std::span<const MembroF3> MembrosF3();
bool F3ClicaBotao(CondicaoF3 Condicao, bool EditHabilitado, bool BotaoHabilitado, bool BotaoVisivel);

// ---------------------------------------------------------------- small field rules

// The favoured-party name edits, each in its payee panel: a name entered
// makes the party a natural person.
struct EditFavorecido {
    const char* edit;
    const char* painel;
};
std::span<const EditFavorecido> EditsNomeFavorecido();
GravacoesCampos RegraNomeFavorecido(const QString& Nome);

// The FGTS boxes: only in edit or insert; a new row paying FGTS is paid by
// CNPJ ("2"); the screen rules run after (Ajusta).
std::span<const char* const> CaixasFgts();
struct EfeitoFgts {
    GravacoesCampos Gravacoes;
    bool Ajusta = false;
};
EfeitoFgts RegraCaixaFgts(bool Editando, bool Inserindo, const Variant& PagamentoFgts);
