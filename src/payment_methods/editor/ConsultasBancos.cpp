/*
 * Turns a code typed on the bank tabs into a result the form can apply: each rule function takes
 * column values, asks the ConsultasCampos interface for the matching name or parameter, and
 * returns the column writes with, where needed, a message or flags. The rules keep nothing between
 * calls and touch no control, so the caller decides when the result is carried out.
 * ConsultasCamposBanco is the implementation that runs SQL. The static tables tie control names to
 * rules and buttons, and the F3 table is built mostly from the two search tables, so an entry
 * added there gets its key as well.
 */
#include "payment_methods/editor/ConsultasBancos.h"

#include <zorva/errors.h>

#include <cmath>
#include <memory>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Text made only of blanks counts as empty, the same as Null; a 0 does not, so rules that ignore 0
// test for it separately.
bool Vazio(const Variant& v) { return VarIsNull(v) || VarToStr(v).trimmed().isEmpty(); }

// Null and 0 both come out as 0.0 here, so a rule that must tell them apart calls Vazio first.
double Numero(const Variant& v) { return Vazio(v) ? 0.0 : VarToFloat(v); }

// The name of a silent lookup: a database error gives an empty name.
Variant NomeSilencioso(const Variant& codigo, ConsultasCampos& c)
{
    // Only database errors are absorbed. The caller then sees the same Null as for an unknown
    // bank, so under BradescoCnab240 a failed query also leads to the "não encontrado" message.
    try {
        return c.NomeBanco(codigo);
    } catch (const EDatabaseError&) {
        return Null();
    }
}

const QString kBancoCredito = QStringLiteral("BANCO_CREDITO");

}  // namespace

// ---------------------------------------------------------------- database

Variant ConsultasCamposBanco::NomeBanco(const Variant& codigo)
{
    // An empty code is answered without a query, and the PagFor rule relies on this: its Null
    // result clears the name.
    if (Vazio(codigo))
        return Null();
    return BuscaValor("ZORVA_FIN.BANCO", "NOME", S("CODIGO_BANCO"), "", codigo);
}

std::optional<ConsultasCampos::ParametroInss> ConsultasCamposBanco::BuscaParametroInss(qint64 codigo)
{
    // AbreQuery fills this pointer, and the parameter is bound as a 64-bit integer, which is why
    // RegraCodigoInss has to settle range and fraction beforehand.
    TQuery* q = nullptr;
    AbreQuery(q,
              "select ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO from ZORVA_RH.PARAMETRO_PAGAMENTO_INSS"
              " where CODIGO = :codigo /*PRG #6018*/",
              {{S("codigo"), Variant(codigo)}});
    // Takes ownership at once, so the query is deleted on the not-found return as well as on the
    // normal one.
    const std::unique_ptr<TQuery> dono(q);
    if (q->IsEmpty())
        return std::nullopt;
    // Fields are read by position: 0 is the id and 1 the description, so the order of the select
    // list matters. The pair is built before the query is deleted.
    return ParametroInss{q->Field(0)->Value(), q->Field(1)->Value()};
}

QString ConsultasCamposBanco::SqlFilial() const
{
    // The list becomes a derived table so that its output column "Código" can be filtered by name.
    // It must therefore be a single select without a closing semicolon, and must not end in a line
    // comment, which would swallow the bracket. The function is called again for each lookup, so
    // the list is taken as it stands at that moment.
    return S("select * from (") + listaFiliais_() + S(") as l where \"Código\" = :codigo_filial");
}

QString ConsultasCamposBanco::NomeFilial(const QString& codigo)
{
    // The list is the editor's own program text; the code is bound.
    TQuery q;
    q.SetDatabaseName(S("Data_Base"));
    q.SQL().SetText(SqlFilial());
    // The code is compared as text: "3" does not find a row whose code is '003'.
    q.ParamByName(S("codigo_filial")).SetAsString(codigo);
    q.Open();
    // With several matching rows the first one gives the name; no row gives an empty string.
    return q.IsEmpty() ? QString() : q.FieldByName(S("Filial"))->AsString();
}

// One list serves two buttons: psqCodPagGPSUnbClick takes result column 1 and psqTipoDocUnbClick
// column 3, so the column order is part of the contract. The document type is text and sorts as
// text, which works for single digits; a '10' would come before '2'.
SqlText SqlTipoDocUnb()
{
    return "select * from (values "
           "(1201, '', '1'), (3204, '', '1'), (4006, '', '1'), (6440, '', '1'), (6009, '', '2'), "
           "(6106, '', '2'), (6203, '', '2'), (6300, '', '2'), (8001, '', '2'), (8109, '', '2'), "
           "(8133, '', '2'), (8141, '', '2'), (8150, '', '2'), (8168, '', '2'), (8176, '', '2'), "
           "(8206, '', '2'), (8257, '', '2'), (2003, '', '3'), (2011, '', '3'), (2020, '', '3'), "
           "(2100, '', '3'), (2119, '', '3'), (2305, '', '3'), (2402, '', '3'), (2437, '', '3'), "
           "(2445, '', '3'), (2500, '', '3'), (2607, '', '3'), (2615, '', '3'), (2631, '', '3'), "
           "(2640, '', '3'), (2909, '', '3'), (2917, '', '3'), (3000, '', '3'), (4103, '', '3'), "
           "(4316, '', '3'), (5037, '', '3'), (5045, '', '3'), (5053, '', '3'), (5061, '', '3'), "
           "(5088, '', '3'), (5096, '', '3'), (5100, '', '3'), (5118, '', '3'), (5126, '', '3'), "
           "(5134, '', '3'), (6408, '', '3'), (2208, '', '6'), (2216, '', '6'), (2321, '', '6'), "
           "(2429, '', '6'), (2658, '', '6'), (2682, '', '6'), (2704, '', '6'), (2712, '', '6'), "
           "(2801, '', '6'), (2810, '', '6'), (3107, '', '6'), (6432, '', '6'), "
           "(1007, 'Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP', '7'), (1104, '', '7'), "
           "(1120, '', '7'), (1147, '', '7'), (1406, '', '7'), (1457, '', '7'), (1503, '', '7'), "
           "(1554, '', '7'), (1600, '', '7'), (1651, '', '7'), (1708, '', '7'), (6467, '', '7'), "
           "(6459, '', '8'), (9008, '', '8'), (9016, '', '8'), (4200, '', '9'), (4308, '', '9')"
           ") as t(\"Código\", \"Descrição\", \"Tipo documento\") order by \"Tipo documento\" /*PRG #6018*/";
}

SqlText SqlFilialCitiBank()
{
    // The codes are quoted to keep their leading zeros: '003' as a number would become 3 and no
    // longer match.
    return "select * from (values ('001', 'SÃO PAULO'), ('003', 'RIO DE JANEIRO'), ('004', 'CAMPINAS'),"
           " ('006', 'RECIFE'), ('007', 'SALVADOR'), ('008', 'BRASILIA'), ('009', 'BELO HORIZONTE'),"
           " ('010', 'CURITUBA'), ('011', 'PORTO ALEGRE'), ('016', 'RIBEIRÃO PRETO'), ('021', 'CAMPO GRANDE')"
           ") as t(\"Código\", \"Filial\") /*PRG #6018*/";
}

// ---------------------------------------------------------------- bank name

std::span<const MembroNome> MembrosNomeBanco()
{
    // Static storage lets MembroNomeDe hand out pointers into this table that stay valid for the
    // whole run.
    static const MembroNome membros[] = {
        {"edtBanrisulBancoFornecedor", RegraNome::ComMensagem},
        {"edtSafraBancoFornecedor", RegraNome::ComMensagem},
        {"edtSofisaBancoFornecedor", RegraNome::ComMensagem},
        {"DBEdit156", RegraNome::ComMensagem},
        {"dbeCodBancoFornReal", RegraNome::Silenciosa},
        {"dbeCodBancoFornUnb", RegraNome::Silenciosa},
        {"dbeCodBancoFornCtb", RegraNome::Silenciosa},
        {"dbeCodBancoFornItau", RegraNome::Silenciosa},
        {"dbeCodBancoFornSantander", RegraNome::Silenciosa},
        {"dbeCodBancoForn", RegraNome::BancoDoBrasil},
        {"dbeCodBancoFornBradesco", RegraNome::BradescoCnab240},
        {"DBEdit19", RegraNome::PagFor},
        {"DBEdit115", RegraNome::PagFor},
        {"DBEdit6", RegraNome::Hsbc},
    };
    return membros;
}

const MembroNome* MembroNomeDe(const QString& edit)
{
    // The match is exact, including case. An edit outside the table gives nullptr, which
    // RegraNomeDoEdit takes as "no rule".
    for (const MembroNome& m : MembrosNomeBanco())
        if (edit == QLatin1String(m.edit))
            return &m;
    return nullptr;
}

EfeitoNome RegraNomeBanco(RegraNome Regra, const QString& TextoEdit, const Variant& Codigo, ConsultasCampos& Consultas)
{
    // Starts as "do nothing": a branch that breaks out early returns no writes, no message and
    // both flags false.
    EfeitoNome e;
    switch (Regra) {
    case RegraNome::ComMensagem: {
        // This rule looks at the edit's text, not at the code: a blank edit ends here without a
        // lookup and leaves the name column as it is.
        if (TextoEdit.trimmed().isEmpty())
            break;
        // Called directly, not through NomeSilencioso, so a database error reaches the caller
        // instead of passing for an unknown bank.
        const Variant nome = Consultas.NomeBanco(Codigo);
        if (Vazio(nome)) {
            // The name is cleared along with the refusal, so the row does not keep the name of the
            // bank chosen before. A bank whose stored name is blank is refused too.
            e.Gravacoes.emplace_back(kBancoCredito, Null());
            e.Mensagem = S("Banco do Fornecedor não Localizado! Por favor, verifique!");
            e.Foca = e.Aborta = true;
        } else {
            e.Gravacoes.emplace_back(kBancoCredito, nome);
        }
        break;
    }
    case RegraNome::Silenciosa:
    case RegraNome::BradescoCnab240:
    case RegraNome::BancoDoBrasil: {
        // Without a code there is nothing to look up: Silenciosa and BradescoCnab240 clear the
        // name, while BancoDoBrasil leaves the row untouched.
        if (Vazio(Codigo)) {
            if (Regra != RegraNome::BancoDoBrasil)
                e.Gravacoes.emplace_back(kBancoCredito, Null());
            break;
        }
        const Variant nome = NomeSilencioso(Codigo, Consultas);
        e.Gravacoes.emplace_back(kBancoCredito, nome);
        // Code 1 gives two writes, the name and a Null CODIGO_COMPENSACAO; code 341 gives the name
        // alone.
        if (Regra == RegraNome::BancoDoBrasil && Numero(Codigo) == 1)
            e.Gravacoes.emplace_back(S("CODIGO_COMPENSACAO"), Null());
        // The empty name is already among the writes at this point. Aborta stays false, so the
        // focus is asked back but leaving the edit is not refused.
        if (Regra == RegraNome::BradescoCnab240 && Vazio(nome)) {
            e.Mensagem = S("Banco não encontrado. Verifique!");
            e.Foca = true;
        }
        break;
    }
    case RegraNome::Hsbc:
        // Stops Hsbc for an empty or zero code. PagFor has no such guard, so an empty code there
        // writes a Null name.
        if (Vazio(Codigo) || Numero(Codigo) == 0)
            break;
        [[fallthrough]];
    case RegraNome::PagFor:
        try {
            // The lookup runs before the entry is added, so after a database error the list is
            // still empty and the column keeps its old name. NomeSilencioso differs: its Null is
            // written.
            e.Gravacoes.emplace_back(kBancoCredito, Consultas.NomeBanco(Codigo));
        } catch (const EDatabaseError&) {
            // The name is only shown; the page goes on without it.
        }
        break;
    }
    return e;
}

// ---------------------------------------------------------------- INSS code

QString MensagemInssNaoLocalizado() { return S("Atenção! \rCódigo de Pagamento não localizado!"); }

EfeitoInss RegraCodigoInss(const Variant& Codigo, ConsultasCampos& Consultas)
{
    EfeitoInss e;
    if (Vazio(Codigo))
        return e;
    bool numero = true;
    double d = 0;
    // Text that is no number, such as "abc", is not an error here: it goes on to the not-found
    // branch and gets the same message as an unknown code.
    try {
        d = VarToFloat(Codigo);
    } catch (const EConvertError&) {
        numero = false;
    }
    if (numero && d == 0)
        return e;
    // Stays empty unless the code can be turned exactly into a qint64. 2100 is looked up, while
    // 2100.5 fails the floor test and 1e15 the range test, and both end as not found. The limit
    // also keeps the cast defined, and doubles below it hold whole numbers exactly.
    std::optional<ConsultasCampos::ParametroInss> p;
    // A code that is no whole number names no parameter.
    if (numero && d == std::floor(d) && std::fabs(d) < 1e15)
        p = Consultas.BuscaParametroInss(qint64(d));
    if (p) {
        e.Gravacoes = {{S("ID_PARAMETRO_PAGAMENTO_INSS"), p->id}, {S("DESCRICAO_PARAMETRO_PAG_INSS"), p->descricao}};
    } else {
        // Both columns are cleared together so that the id and description of an earlier code
        // cannot stay beside the new one. The code column itself is not changed.
        e.Gravacoes = {{S("ID_PARAMETRO_PAGAMENTO_INSS"), Null()}, {S("DESCRICAO_PARAMETRO_PAG_INSS"), Null()}};
        e.Mensagem = MensagemInssNaoLocalizado();
    }
    return e;
}

// ---------------------------------------------------------------- Citibank branch

QString RotuloFilial(bool TemLinha, const Variant& CodigoFilial, ConsultasCampos& Consultas)
{
    // Returning early spares the query, and without a row the code is not even looked at.
    if (!TemLinha || Vazio(CodigoFilial))
        return QString();
    return Consultas.NomeFilial(VarToStr(CodigoFilial));
}

// ---------------------------------------------------------------- search buttons

std::span<const PesquisaBanco> PesquisasBanco()
{
    // The click handlers made in ligaConsultasBancos keep references to these entries, so the
    // array has to be static.
    static const PesquisaBanco p[] = {
        {"B_Banco_Pagfor", "edBanco"},
        {"SpeedButton2", "DBEdit19"},
        {"SpeedButton3", "DBEdit26"},
        {"SpeedButton4", "DBEdit115"},
        {"SpeedButton8", "DBEdit6"},
        {"SpeedButton10", "DBEdit13"},
        {"psqBancoBB", "dbtCodBancoFornBB"},
        {"psqBancoBB1", "dbeCodBancoForn"},
        {"psqBancoReal", "dbtCodBancoFornReal"},
        {"psqBancoReal1", "dbeCodBancoFornReal"},
        {"psqBancoUnb", "dbtCodBancoFornUnb"},
        {"psqBancoUnb1", "dbeCodBancoFornUnb"},
        {"psqBancoCtb", "dbtCodBancoFornCtb"},
        {"psqBancoCtb1", "dbeCodBancoFornCtb"},
        {"psqBancoItau", "dbtCodBancoFornItau"},
        {"psqBancoItau1", "dbeCodBancoFornItau"},
        {"psqBancoSantander", "dbtCodBancoFornSantander"},
        {"psqBancoSantander1", "dbeCodBancoFornSantander"},
        {"psqBancoBradesco", "dbeCodBancoFornBradesco"},
        {"psqBancoBradesco1", "dbtCodBancoFornBradesco"},
        {"btnBanrisulBancoFornecedor", "edtBanrisulBancoFornecedor"},
        {"btnBanrisulBancoTT", "edtBanrisulBancoFornecedorTT"},
        {"btnSafraBancoFornecedor", "edtSafraBancoFornecedor"},
        {"btnSafraBancoTT", "edtSafraBancoFornecedorTT"},
        {"btnSofisaBancoFornecedor", "edtSofisaBancoFornecedor"},
        {"btnSofisaBancoTT", "edtSofisaBancoFornecedorTT"},
        {"SpBBancoFornSicoob", "DBEdtCodBancoFornSicoob"},
        {"SpeedButton29", "DBEdit156"},
    };
    return p;
}

std::span<const PesquisaInss> PesquisasInss()
{
    // The page name is needed when no control bears the edit's name: the edit is then found on
    // that page by its column and given this name.
    static const PesquisaInss p[] = {
        {"SpeedButton9", "DBEdit11", "TabSheet1"},
        {"psqCodigoPagamentoItau", "dbeCodigoPagamentoItau", "TabTributoItau"},
        {"psqCodigoPagamentoBradesco", "dbeCodigoPagamentoBradesco", "TabTributoBradesco"},
        {"btnBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento", "tabBanrisulTributo"},
        {"btnSofisaTributoCodPagamento", "edtSofisaTributoCodPagamento", "tabSofisaTributo"},
        {"SpBCodigoPagamentoSicoob", "DBEdtCodigoPagamentoSicoob", "TbSTributoSicoob"},
    };
    return p;
}

std::span<const CadastroBancos> CadastrosBancos()
{
    static const CadastroBancos c[] = {
        {"SpeedButton5", "edBanco"},
        {"SpeedButton11", "DBEdit13"},
        {"cadBanco", "dbtCodBancoFornBB"},
        {"SpeedButton15", "dbtCodBancoFornReal"},
        {"SpeedButton17", "dbtCodBancoFornUnb"},
        {"SpeedButton19", "dbtCodBancoFornCtb"},
        {"SpeedButton21", "dbtCodBancoFornItau"},
        {"SpeedButton14", "dbtCodBancoFornSantander"},
        {"SpeedButton25", "dbtCodBancoFornBradesco"},
        {"SpeedButton31", "DBEdtCodBancoFornSicoob"},
        {"SpeedButton36", "edtSofisaBancoFornecedorTT"},
        {"SpeedButton35", "edtBanrisulBancoFornecedorTT"},
        {"btnCadastraBancoSafra", "edtSafraBancoFornecedorTT"},
    };
    return c;
}

SqlText SqlPesquisaBanco()
{
    // The code is the second column because PesquisaBancoClick asks for result 2; swapping the
    // columns would store the name as the code.
    return "select NOME as \"Nome\", CODIGO_BANCO as \"Código\" from ZORVA_FIN.BANCO"
           " where upper(NOME) like :WordSearch /*PRG #6018*/";
}

SqlText SqlPesquisaInss()
{
    // The description is cut to 250 characters for the list only. The exit rule that follows a
    // choice reads the full text through BuscaParametroInss.
    return "select CODIGO as \"Código\", substr(DESCRICAO, 1, 250) as \"Descrição\""
           " from ZORVA_RH.PARAMETRO_PAGAMENTO_INSS where upper(DESCRICAO) like :WordSearch /*PRG #6018*/";
}

// ---------------------------------------------------------------- F3

std::span<const MembroF3> MembrosF3()
{
    using C = CondicaoF3;
    // Built on the first call and kept. The entries hold the name pointers of the static tables,
    // not copies.
    static const std::vector<MembroF3> membros = [] {
        std::vector<MembroF3> m;
        for (const PesquisaBanco& p : PesquisasBanco()) {
            const QString edit = S(p.edit);
            // The condition follows from the edit's name: dbtCodBancoFornItau needs the edit
            // enabled, dbeCodBancoFornReal gets BotaoHabilitado, and DBEdit19 stays at Sempre.
            C c = C::Sempre;
            if (edit.startsWith(u"dbtCodBancoForn"))
                c = C::EditHabilitado;
            else if (edit == u"dbeCodBancoFornReal")
                c = C::BotaoHabilitado;
            m.push_back({p.edit, p.botao, c});
        }
        // These three have click handlers of their own and stand in neither search table, so they
        // are added by hand.
        m.push_back({"dbeFilialCitiBank", "psqFilialCitiBank", C::Sempre});
        m.push_back({"dbeCodReceitaUnb", "psqCodPagGPSUnb", C::BotaoVisivel});
        m.push_back({"dbeTipoDocUnb", "psqTipoDocUnb", C::BotaoVisivel});
        // DBEdit11 is the one INSS edit whose button may be clicked while hidden; the others need
        // it visible.
        for (const PesquisaInss& p : PesquisasInss())
            m.push_back({p.edit, p.botao, qstrcmp(p.edit, "DBEdit11") == 0 ? C::Sempre : C::BotaoHabilitadoVisivel});
        return m;
    }();
    return membros;
}

bool F3ClicaBotao(CondicaoF3 Condicao, bool EditHabilitado, bool BotaoHabilitado, bool BotaoVisivel)
{
    // Tested before the condition, so Sempre and BotaoHabilitado come to the same answer below.
    if (!BotaoHabilitado)
        return false;
    switch (Condicao) {
    case CondicaoF3::Sempre:
    case CondicaoF3::BotaoHabilitado: return true;
    case CondicaoF3::EditHabilitado: return EditHabilitado;
    case CondicaoF3::BotaoVisivel:
    case CondicaoF3::BotaoHabilitadoVisivel: return BotaoVisivel;
    }
    // Reached only by a value outside the enum.
    return false;
}

// ---------------------------------------------------------------- small field rules

std::span<const EditFavorecido> EditsNomeFavorecido()
{
    static const EditFavorecido e[] = {
        {"DBEdit32", "pnlFavorecidoPagFor"},         {"DBEdit4", "pnlFavorecidoHSBC"},
        {"edtBanrisulFavorecido", "PnlBanrisulFavorecido"}, {"edtSafraFavorecido", "PnlSafraFavorecido"},
        {"edtSofisaFavorecido", "pnlSofisaFavorecido"},
    };
    return e;
}

GravacoesCampos RegraNomeFavorecido(const QString& Nome)
{
    // A blank name yields no write, so clearing the edit does not undo a person type set earlier.
    if (Nome.trimmed().isEmpty())
        return {};
    return {{S("TIPO_PESSOA_FAVORECIDO"), S("F")}};
}

std::span<const char* const> CaixasFgts()
{
    static const char* const c[] = {"ckPagFGTSBB", "ckPagFGTSReal", "cxDBCheckBox2", "cxDBCheckBox1",
                                    "CkBPgtoFGTSSicoob"};
    return c;
}

EfeitoFgts RegraCaixaFgts(bool Editando, bool Inserindo, const Variant& PagamentoFgts)
{
    EfeitoFgts e;
    // While browsing, the box changes nothing and the screen rules are not asked for.
    if (!Editando && !Inserindo)
        return e;
    // Limited to insert so that an existing row keeps its contributor type. Inserting with "1"
    // writes "2"; inserting with "0", or editing with "1", writes nothing but still sets Ajusta.
    if (Inserindo && VarToStr(PagamentoFgts).trimmed() == u"1")
        e.Gravacoes.emplace_back(S("TIPO_CONTRIBUINTE"), S("2"));
    e.Ajusta = true;
    return e;
}
