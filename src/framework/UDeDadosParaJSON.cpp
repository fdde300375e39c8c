/*
 * Builds five lookup maps from constant tables, pairing a data-set column or a field name with the
 * JSON field and the type of its value. The static object at the end builds them while the library
 * loads and releases them when it unloads. Further calls to the two public functions are counted,
 * so the maps are built by the first entry and freed by the last exit. The maps are globals shared
 * by their users, and their items keep the order of the tables.
 */
#include "framework/UDeDadosParaJSON.h"

namespace {

// Both names are read as Latin-1 by criaMapa, so a name added to a table should stay in plain
// ASCII to come out unchanged whatever the source encoding.
struct Linha { const char* coluna; const char* campo; TJSONTipoCampo tipo; };

// key = data-set column (empty where the field has no column)
const Linha linhasTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

// key = the service's field name; the items carry empty names
const Linha linhasCedente[] = {
    {"", "CedenteRazaoSocial", tpString},
    {"", "CedenteNomeFantasia", tpString},
    {"", "CedenteCPFCNPJ", tpString},
    {"", "CedenteEnderecoLogradouro", tpString},
    {"", "CedenteEnderecoNumero", tpString},
    {"", "CedenteEnderecoComplemento", tpString},
    {"", "CedenteEnderecoBairro", tpString},
    {"", "CedenteEnderecoCEP", tpString},
    {"", "CedenteEnderecoCidadeIBGE", tpString},
    {"", "CedenteTelefone", tpString},
    {"", "CedenteEmail", tpString},
};
// The first name stays empty in the tables keyed by field, because criaMapa doesn't use it for
// them.
const Linha linhasConta[] = {
    {"", "ContaCodigoBanco", tpString},
    {"", "ContaAgencia", tpString},
    {"", "ContaAgenciaDV", tpString},
    {"", "ContaNumero", tpString},
    {"", "ContaNumeroDV", tpString},
    {"", "ContaTipo", tpString},
    {"", "ContaCodigoBeneficiario", tpString},
    {"", "ContaCodigoEmpresa", tpString},
    {"", "ContaValidacaoAtiva", tpBoolean},
    {"", "ContaImpressaoAtualizada", tpBoolean},
};
// Field names only: the maps hold no credential values.
const Linha linhasConvenio[] = {
    {"", "ConvenioNumero", tpString},
    {"", "ConvenioDescricao", tpString},
    {"", "ConvenioCarteira", tpString},
    {"", "ConvenioEspecie", tpString},
    {"", "ConvenioPadraoCNAB", tpString},
    {"", "ConvenioReiniciarDiariamente", tpBoolean},
    {"", "ConvenioNumeroRemessa", tpString},
    {"", "ConvenioUtilizaVan", tpBoolean},
    {"", "Conta", tpInteger},
    {"", "ConvenioDensidaDeRemessa", tpInteger},
    {"", "ConvenioApiId", tpString},
    {"", "ConvenioApiKey", tpString},
    {"", "ConvenioApiSecret", tpString},
    {"", "ConvenioEstacao", tpString},
    {"", "ConvenioNossoNumeroBanco", tpBoolean},
};

// Chooses which of a line's two names becomes the key; it has to suit the table, since a table
// with empty columns keyed by Coluna would put its lines under the same empty key.
enum class Chave { Coluna, Campo };

// Lines keyed by data-set column carry both names; lines keyed by the field
// name carry an item with empty names.
template <size_t N>
std::unique_ptr<TMapaJSON> criaMapa(const Linha (&linhas)[N], Chave chave)
{
    auto mapa = std::make_unique<TMapaJSON>();
    for (const Linha& l : linhas) {
        const QString coluna = QString::fromLatin1(l.coluna);
        const QString campo = QString::fromLatin1(l.campo);
        // By Coluna, the VALOR line gets the key VALOR and an item holding VALOR, TituloValor and
        // tpMoney. By Campo, the ContaNumero line gets the key ContaNumero and an item that holds
        // only the type, so the name must be taken from the key.
        if (chave == Chave::Coluna)
            mapa->Add(coluna, std::make_unique<TDeDadosParaJSON>(coluna, campo, l.tipo));
        else
            mapa->Add(campo, std::make_unique<TDeDadosParaJSON>(QString(), QString(), l.tipo));
    }
    return mapa;
}

// Initialised with a constant, so it is already 0 when the constructor of unidade runs during
// loading.
int entradas = 0;

// The unit's own initialization section: runs when the library is loaded.
struct Unidade {
    // This pair holds one entry for as long as the library is loaded, so balanced calls made
    // elsewhere in that time don't free the maps.
    Unidade() { InicializaUDeDadosParaJSON(); }
    ~Unidade() { FinalizaUDeDadosParaJSON(); }
};

}  // namespace

// The globals own their maps and are null before the first entry and after the last exit. A plain
// pointer or reference taken from one must not outlive that last exit.
std::unique_ptr<TMapaJSON> MapaTitulo;
std::unique_ptr<TMapaJSON> MapaImpressao;
std::unique_ptr<TMapaJSON> MapaCedente;
std::unique_ptr<TMapaJSON> MapaConta;
std::unique_ptr<TMapaJSON> MapaConvenio;

// Takes ownership of the item and appends it without looking for an equal key. MapaTitulo depends
// on this: its many lines without a column all go in under the empty key.
void TMapaJSON::Add(const QString& Chave, std::unique_ptr<TDeDadosParaJSON> Item)
{
    linhas_.emplace_back(Chave, std::move(Item));
}

int TMapaJSON::IndexOf(const QString& Chave) const
{
    // Searches from the start and ignores case, so the first of several equal keys wins. In
    // MapaTitulo an empty key gives 25, the TituloCodDesconto line; the later lines without a
    // column can be reached only by position.
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].first.compare(Chave, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void InicializaUDeDadosParaJSON()
{
    // The count rises even when the maps already exist, so each call needs its own
    // FinalizaUDeDadosParaJSON. Only the call that finds 0 goes on to build.
    if (entradas++ > 0)
        return;
    static const Linha linhasImpressao[] = {{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}};
    MapaTitulo = criaMapa(linhasTitulo, Chave::Coluna);
    MapaImpressao = criaMapa(linhasImpressao, Chave::Coluna);
    MapaCedente = criaMapa(linhasCedente, Chave::Campo);
    MapaConta = criaMapa(linhasConta, Chave::Campo);
    MapaConvenio = criaMapa(linhasConvenio, Chave::Campo);
}

void FinalizaUDeDadosParaJSON()
{
    // Zero is tested first so that an extra call can't take the count below 0, which would upset
    // the next initialization. From 2 the count drops to 1 and the maps stay; from 1 it drops to 0
    // and they are freed.
    if (entradas == 0 || --entradas > 0)
        return;
    // Leaves the pointers null, so a later InicializaUDeDadosParaJSON starts from 0 and builds the
    // maps again.
    MapaTitulo.reset();
    MapaImpressao.reset();
    MapaCedente.reset();
    MapaConta.reset();
    MapaConvenio.reset();
}

// Defined after the maps, so that it is built after them and destroyed before.
static Unidade unidade;
