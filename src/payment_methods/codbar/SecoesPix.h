#pragma once
// The PIX key sections of the payment-method editor (Itaú, Bradesco CNAB 240,
// Sofisa, Banrisul) by the names of their controls, and what their handlers
// decide without touching a control. The key itself follows the one PIX key
// rule (framework/ChavePix.h).
#include <QString>
#include <QStringList>
#include <span>

struct SecaoPix {
    int banco;
    const char* aba;
    const char* grupoTipo;
    const char* editChave;
    const char* tipoMudou;
    const char* teclaChave;
    const char* saidaChave;
    const char* cliqueTipo;  // Banrisul only
    bool limpaAoMudarTipo;   // Itaú
    int quantidadeTipos;     // Banrisul adds "Dados Bancários"
};

std::span<const SecaoPix> SecoesPix();
const SecaoPix* SecaoPixDe(int CodigoBancoModalidade);

// The captions of the kind group's items.
QStringList ItensTipoChavePix(const SecaoPix& Secao);

// The key edit's room for the chosen item (none chosen: 40).
int TamanhoMaximoChavePixDoIndice(int Indice);

// A change of kind: the key edit's new room, and whether the key is emptied.
struct MudancaTipoChavePix {
    int tamanhoMaximo;
    bool limpaChave;
};
MudancaTipoChavePix MudaTipoChavePix(const SecaoPix& Secao, int Indice);

// Banrisul: the supplier's bank and account edits can be typed into when the
// kind group is disabled, shows "Dados Bancários" or no kind; a key kind locks
// them.
bool BanrisulContaFornecedorEditavel(bool GrupoHabilitado, int Indice);
QStringList EditsContaFornecedorBanrisul();
inline constexpr const char* BotaoBancoFornecedorBanrisul = "btnBanrisulBancoFornecedor";
