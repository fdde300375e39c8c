#pragma once
// What leaving a boleto section's capture edit, or pressing Enter in it, does
// to the row: decided whole from the section, the layout, the text and the
// layout's rows, before anything is written.
#include "payment_methods/codbar/CodBarBoleto.h"
#include "payment_methods/codbar/SecoesCodBar.h"

struct AcaoCapturaBoleto {
    enum Acao { Nada, Mensagem, Grava } acao = Nada;
    QString mensagem;
    bool advertencia = false;  // a warning box captioned ".:: Advertência ::." (else an error box)
    QString foco;              // the control that takes the focus after the message
    GravacaoCodBar gravacao;   // written all at once
    bool montaGrade = false;   // the field grid is rebuilt (also after a refused split)
    QString aviso;             // shown once the row took the code (no layout cut its free field)
};

struct CapturaBoleto {
    const SecaoBoleto& secao;
    int tipoLayout;
    QString texto;
    QString modalidadePagamento;
    bool bancoFornecedorVazio;
    const std::vector<CampoLayoutCodBar>& campos;  // V_CONFIG_BOLETO of the row's type and the layout
    Variant idTipoCodBar;
    const ColunasCodBar& colunas;
};

// Enter: the code is checked by the rule that fits it (a bill's or a boleto's);
// the row takes the whole bar code and typed line and a boleto's FEBRABAN
// fields, whatever the supplier bank, and then the layout's cut, whose columns
// win. With no layout rows the row still takes the code, with a warning that
// the free field stays whole. Nothing for an empty text or "!".
AcaoCapturaBoleto SetarCodBarraBoleto(const CapturaBoleto& Captura);

// Leaving the edit: the supplier bank asked first where the section needs it,
// the code checked under the section's payment methods (Santander then keeps
// the bar code), and with the typed-line layout the split of Enter.
AcaoCapturaBoleto SaidaCapturaBoleto(const CapturaBoleto& Captura);
