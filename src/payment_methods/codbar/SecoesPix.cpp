/*
 * Describes the Pix section of each bank that has one and the rules for its key type. SecaoPixDe
 * finds the section, whose row then decides how many key types are offered and whether changing
 * the type clears the key. The index of the chosen type links these functions, so the order of the
 * types must stay the same in all of them.
 */
#include "payment_methods/codbar/SecoesPix.h"

#include "framework/ChavePix.h"

namespace {

const SecaoPix secoes[] = {
    {341, "tbPIX", "cxTipoChave", "memoChave", "cxTipoChavePropertiesChange", "memoChaveKeyPress", "memoChaveExit", nullptr,
     true, 4},
    {237, "TabPix", "cxDBRG_tipo_chave_pix", "DBM_chave_pix", "cxDBRG_tipo_chave_pixPropertiesChange",
     "DBM_chave_pixKeyPress", "DBM_chave_pixExit", nullptr, false, 4},
    {637, "tabSofisaPIX", "ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", "ckb_Sofisa_tipo_chave_pixPropertiesChange",
     "edt_Sofisa_chave_pixKeyPress", "edt_Sofisa_chave_pixExit", nullptr, false, 4},
    {41, "pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix",
     "ckb_Barisul_tipo_chave_pixPropertiesChange", "edt_Banrisul_chave_pixKeyPress", "edt_Banrisul_chave_pixExit",
     "ckb_Banrisul_tipo_chave_pixClick", false, 5},
};

}  // namespace

std::span<const SecaoPix> SecoesPix() { return secoes; }

// Null for a bank without a Pix section; otherwise a pointer into the static table.
const SecaoPix* SecaoPixDe(int CodigoBancoModalidade)
{
    for (const SecaoPix& s : secoes)
        if (s.banco == CodigoBancoModalidade)
            return &s;
    return nullptr;
}

// Cuts the shared list to the section's count: 4 drops "Dados Bancários", 5 keeps it. New types
// can only go at the end, or the indexes shift.
QStringList ItensTipoChavePix(const SecaoPix& Secao)
{
    QStringList itens{QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                      QStringLiteral("Chave Aleatória"), QStringLiteral("Dados Bancários")};
    return itens.mid(0, Secao.quantidadeTipos);
}

int TamanhoMaximoChavePixDoIndice(int Indice) { return TamanhoMaximoChavePix(TipoChavePixDoIndice(Indice)); }

MudancaTipoChavePix MudaTipoChavePix(const SecaoPix& Secao, int Indice)
{
    return {TamanhoMaximoChavePixDoIndice(Indice), Secao.limpaAoMudarTipo};
}

// Index 4 is "Dados Bancários", where the account itself is needed. With the group enabled, 0 to 3
// lock the account edits; no choice (-1) leaves them open.
bool BanrisulContaFornecedorEditavel(bool GrupoHabilitado, int Indice) { return !GrupoHabilitado || Indice == 4 || Indice < 0; }

QStringList EditsContaFornecedorBanrisul()
{
    return {QStringLiteral("edtBanrisulBancoFornecedor"), QStringLiteral("edtBanrisulAgenciaFornecedor"),
            QStringLiteral("edtBanrisulDigitoAgenciaFornecedor"), QStringLiteral("edtBanrisulContaCorrenteFornecedor"),
            QStringLiteral("edtBanrisulDigitoContaCorrenteFornecedor")};
}
