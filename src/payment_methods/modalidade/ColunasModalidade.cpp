/*
 * Holds the constant table of a payment part's columns and gives out views of it: the whole list,
 * the list without its first two entries, and a lookup by name. The table is static, so the spans
 * and pointers returned stay valid while the program runs. The parts page builds its select,
 * insert and update texts by walking this list, so a column added here enters all three and must
 * exist in the table.
 */
#include "payment_methods/modalidade/ColunasModalidade.h"

namespace {

using T = TFieldType;

// The first two entries must stay the key and the title, because the bar-code view drops them by
// position. The third value marks the columns that are numbers in the table but text in the row;
// left out, it is false.
constexpr ColunaModalidade kColunas[] = {
    {"ID_TITULO_PAGAR_MODALIDADE", T::LargeInt},
    {"SEQUENCIAL_TITULO_PAGAR", T::LargeInt},
    {"VALOR", T::BCD},
    {"MODALIDADE_PAGAMENTO", T::String},
    {"RAZAO_SOCIAL_FAVORECIDO", T::String},
    {"TIPO_PESSOA_FAVORECIDO", T::String},
    {"CNPJ_CPF_FAVORECIDO", T::String},
    {"CODIGO_BANCO_FORNECEDOR", T::Integer},
    {"CODIGO_AGENCIA_FORNECEDOR", T::String, true},
    {"DIGITO_AGENCIA_FORNECEDOR", T::String},
    {"CONTA_CORRENTE_FORNECEDOR", T::String, true},
    {"DIGITO_CONTA_FORNECEDOR", T::String},
    {"TIPO_DOCUMENTO", T::String},
    {"CAMPO_LIVRE", T::String},
    {"FINALIDADE_DOC", T::String},
    {"TIPO_CONTA", T::String},
    {"INSTRUCAO", T::String},
    {"CARTEIRA", T::String},
    {"VALOR_DOCUMENTO", T::BCD},
    {"FATOR_VENCIMENTO", T::String},
    {"CODIGO_BANCO", T::Integer},
    {"CODIGO_EMPRESA_LOCAL", T::Integer},
    {"DIGITO_CODIGO_BARRA", T::String},
    {"NOSSO_NUMERO", T::String},
    {"HORA_CONSULTA_SALDO", T::Time},
    {"CODIGO_BANCO_MODALIDADE", T::Integer},
    {"CODIGO_COMPENSACAO", T::String},
    {"ID_PARAMETRO_PAGAMENTO_INSS", T::Integer},
    {"DESCRICAO_MODALIDADE", T::String},
    {"TIPO_CONTRIBUINTE", T::String},
    {"ID_CONTRIBUINTE", T::String},
    {"NOME_CONTRIBUINTE", T::String},
    {"CODIGO_RECEITA_TRIBUTO", T::String},
    {"NUMERO_REFERENCIA_TRIBUTO", T::String},
    {"CODIGO_DIVIDA_ATIVA", T::String},
    {"INSCRICAO_ESTADUAL", T::String},
    {"NUMERO_PARCELA_NOTIFICACAO", T::String},
    {"EXERCICIO", T::String},
    {"RENAVAM", T::String},
    {"UNIDADE_FEDERATIVA", T::String},
    {"CODIGO_MUNICIPIO", T::String},
    {"PLACA", T::String},
    {"VALOR_RECEITA_BRUTA_ACUMULADA", T::BCD},
    {"PAGAMENTO_FGTS", T::Integer},
    {"ID_FGTS", T::String},
    {"NUMERO_LACRE_CONECT_SOCIAL", T::String},
    {"DIGITO_LACRE_CONECT_SOCIAL", T::String},
    {"CODIGO_FILIAL", T::String},
    {"LINHA_DIGITAVEL_BOLETO", T::String},
    {"VALOR_HONORARIO", T::BCD},
    {"CODIGO_INDICE", T::Integer},
    {"CODIGO_BARRA_BOLETO", T::String},
    {"VALOR_OUTRAS_ENTIDADES", T::BCD},
    {"ID_TIPO_CODBAR", T::Integer},
    {"NOVO_RENAVAM", T::String},
    {"CODIGO_RASTREAMENTO", T::String},
    {"RECONHECIMENTO_DIVIDA", T::String},
    {"CODIGO_MOTIVO_ALEGACAO", T::String},
    {"MOEDA", T::String},
    {"DATA_VENCIMENTO_BOLETO", T::DateTime},
    {"DATA_PAGAMENTO_BOLETO", T::DateTime},
    {"RAZAO_SOCIAL_PAGADOR", T::String},
    {"TIPO_PESSOA_PAGADOR", T::String},
    {"CNPJ_CPF_PAGADOR", T::String},
    {"RAZAO_SOCIAL_SACADOR", T::String},
    {"TIPO_PESSOA_SACADOR", T::String},
    {"CNPJ_CPF_SACADOR", T::String},
    {"TIPO_CHAVE", T::String},
    {"CHAVE_PIX", T::String},
    {"PIX_QRCODE", T::String},
    {"INDICATIVO_FORMA_PAGAMENTO", T::String},
    {"COMP_TIPO_SERVICO", T::String},
    {"FINALIDADE_TED", T::String},
};
// Stops the build when a column is added or removed without this count being changed as well.
static_assert(std::size(kColunas) == 73);

}  // namespace

std::span<const ColunaModalidade> ColunasModalidade() { return kColunas; }

// Skips by position, not by name: a column inserted ahead of the title would let the title's key
// through to the split.
std::span<const ColunaModalidade> ColunasDivisaoCodigoBarras() { return std::span<const ColunaModalidade>(kColunas).subspan(2); }

const ColunaModalidade* ColunaModalidadePorNome(const QString& Nome)
{
    // Blanks around the name are dropped, so " valor " finds VALOR. The result points into the
    // static table and must not be freed; callers have to test for null.
    const QString n = Nome.trimmed();
    for (const ColunaModalidade& c : kColunas)
        if (n.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}
