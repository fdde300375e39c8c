#include "remittance/leiautes/Leiautes.h"

#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoHSBC.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"
#include "remittance/pagfor/RegistrosPagFor.h"
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"

namespace {

template <class C, class Largura>
std::vector<TTabelaDoLeiaute> tabelas(const std::vector<const layout::Registro<C>*>& registros, Largura largura)
{
    std::vector<TTabelaDoLeiaute> r;
    r.reserve(registros.size());
    for (const layout::Registro<C>* registro : registros)
        r.push_back({registro->Nome, registro->Largura, largura(*registro), layout::ProblemasDoRegistro(*registro)});
    return r;
}

template <class C>
std::vector<TTabelaDoLeiaute> tabelas(const std::vector<const layout::Registro<C>*>& registros, int largura)
{
    return tabelas(registros, [largura](const layout::Registro<C>&) { return largura; });
}

template <const TabelasCnab240& (*Banco)()>
std::vector<TTabelaDoLeiaute> deCnab240()
{
    return tabelas(Banco().Registros(), 240);
}

}  // namespace

const std::vector<TLeiauteRegistrado>& LeiautesRegistrados()
{
    static const std::vector<TLeiauteRegistrado> leiautes{
        {TLeiauteRemessa::BradescoPagFor, "BradescoPagFor", [] { return tabelas(pagfor::Registros(), 500); }},
        {TLeiauteRemessa::Safra, "Safra", [] { return tabelas(safra::Registros(), 400); }},
        {TLeiauteRemessa::BancoDoBrasil, "BancoDoBrasil", deCnab240<cnab240_brasil::Tabelas>},
        {TLeiauteRemessa::Real, "Real", deCnab240<cnab240_real::Tabelas>},
        {TLeiauteRemessa::Cnab240, "Cnab240", deCnab240<cnab240_generico::Tabelas>},
        {TLeiauteRemessa::BradescoCnab240, "BradescoCnab240", deCnab240<cnab240_bradesco::Tabelas>},
        {TLeiauteRemessa::Itau, "Itau", deCnab240<cnab240_itau::Tabelas>},
        {TLeiauteRemessa::Santander, "Santander", deCnab240<cnab240_santander::Tabelas>},
        {TLeiauteRemessa::Hsbc, "Hsbc", deCnab240<cnab240_hsbc::Tabelas>},
        // The payment record has 600 positions, the trailer 100.
        {TLeiauteRemessa::Citibank, "Citibank",
         [] {
             return tabelas(citibank::Registros(),
                            [](const RegistroCitibank& r) { return &r == &citibank::Trailer() ? 100 : 600; });
         }},
        {TLeiauteRemessa::Unibanco, "Unibanco", [] { return tabelas(RegistrosUnibanco(), 320); }},
    };
    return leiautes;
}
