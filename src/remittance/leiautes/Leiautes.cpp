#include "remittance/leiautes/Leiautes.h"

#include "remittance/citibank/U_GeraPagamentoEletronicoCitibank.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoHSBC.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"
#include "remittance/pagfor/U_GeraPagamentoEletronicoBradesco.h"
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"
#include "remittance/unibanco/U_GeraPagamentoEletronicoUnibanco.h"

#include <stdexcept>

// Listed here rather than registered by the writers' files as they load: the
// static library pulls in only the objects something names, and the list is
// built on its first use, never during another file's initialisation.
const std::vector<const TDescritorLeiaute*>& Descritores()
{
    static const std::vector<const TDescritorLeiaute*> todos{
        &DescritorBradescoPagFor(), &DescritorSafra(),           &DescritorBancoDoBrasil(), &DescritorReal(),
        &DescritorCnab240(),        &DescritorBradescoCnab240(), &DescritorItau(),          &DescritorSantander(),
        &DescritorHsbc(),           &DescritorCitibank(),        &DescritorUnibanco(),
    };
    return todos;
}

const TDescritorLeiaute& Descritor(TLeiauteRemessa leiaute)
{
    const std::vector<const TDescritorLeiaute*>& todos = Descritores();
    const size_t i = size_t(leiaute);
    if (i >= todos.size() || todos[i]->Leiaute != leiaute)
        throw std::logic_error("layout without a descriptor");
    return *todos[i];
}

const TPoliticaRemessa& PoliticaRemessa(TLeiauteRemessa leiaute) { return Descritor(leiaute).Politica; }
