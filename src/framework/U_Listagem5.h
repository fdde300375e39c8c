#pragma once
// The later listing, on the later frame: which columns are listed and how
// their values align follow the kind of grid and the field's type.
#include "framework/U_Listagem.h"
#include "framework/U_Relatorio_Default5.h"
#include "platform/db/DataSet.h"

class TF_Listagem5 : public TF_Relatorio_Default5, public TListagemColunas {
public:
    explicit TF_Listagem5(QObject* owner = nullptr);
    // Data grids and table views list every column, banded views the visible
    // ones; alignment follows the field's type.
    void CriaRelatorio(const TGradeListagem& Grid);
    void AdicionaColuna(const TColunaGrade& Coluna, TDataSet* DataSet, TTipoGrade Tipo);
};

// Whether the values (and headings) of a field type are right-aligned, by the
// kind of grid.
bool AlinhaDireitaListagem5(TFieldType Tipo, TTipoGrade Grade);
