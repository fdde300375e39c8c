#include "remittance/cnab240/QuadroCnab240.h"

#include "remittance/layout/ValidacaoRegistro.h"

// The validation step's look at a CNAB 240 record for the writers whose
// refusals name each field by one text, so that their tables' files do not
// render. Apart from QuadroCnab240.cpp: compiled there, it changed what the
// compiler inlines into the frame's sources.
namespace cnab240 {

QStringList ValoresQueNaoCabem(const RegistroCnab240& registro, const C& c, const QString& mensagem)
{
    return fontes::ValoresQueNaoCabem(registro, c, mensagem);
}

}  // namespace cnab240
