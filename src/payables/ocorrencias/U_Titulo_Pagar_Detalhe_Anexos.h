#pragma once
// The line form of a title attachment ("Título Pagar Detalhe Anexos") over
// the editor's attachment query: the file chosen through the dialog seam, its
// description; the bytes are written after the row, in the same unit of work,
// and only when a file was chosen in this showing.
#include "framework/C_DetailGrid5.h"
#include "platform/ui/DBControls.h"

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(QObject* owner = nullptr);

    TDataSource* DS_Anexos;
    TDBEdit* edtArquivo;
    TSpeedButton* B_Anexo;
    TDBMemo* edtDescricao;
    // Full path of the file chosen during this showing, empty otherwise.
    QString arquivoAnexado;

    void Liga(TDataSet* Anexos);
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    void B_AnexoClick(QObject* Sender);
    // Writes the chosen file's bytes into the stored row (inside the save).
    void GravaConteudo();
};
