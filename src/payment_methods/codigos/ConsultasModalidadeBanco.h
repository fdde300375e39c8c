#pragma once
// The modality rules' questions to the host's database, on "Data_Base";
// every value travels as a bound parameter.
#include "payment_methods/codigos/RegrasModalidade.h"

class ConsultasModalidadeBanco : public ConsultasModalidade {
public:
    Variant NomeBanco(const Variant& CodigoBanco) override;
    Variant BancoPadraoFornecedor(const Variant& SequencialTitulo, const Variant& IdTituloModalidade) override;
    Variant ChavePixFornecedor(const Variant& CodigoFornecedor) override;
    Variant TipoChaveFornecedor(const Variant& CodigoFornecedor) override;
};
