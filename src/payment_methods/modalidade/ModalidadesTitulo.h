#pragma once
// The payment parts of a title on its detail form (page "Modalidade
// Pagamento"): the parts' data set with its update statements and totals, the
// grid, the add, modify and delete buttons with their pop-up menu, and the
// events of the row: its defaults, its checks before it is stored and what the
// title's portfolio value (VALOR_CARTEIRA) follows.
//
// Decisions kept here:
// - Loading the parts writes nothing: the portfolio value is written in the
//   unit of work of each part's save or delete and of each title save; the
//   title row in memory takes it as stored, so it shows no change to ask about.
// - Every save or delete of a part first locks the title's row, so two users
//   cannot both allocate what is left of it; the totals are read after the lock.
// - A part sent to the bank (an item not rejected in a written batch) or
//   settled (a payment made through it) opens for consultation only; a part
//   any batch item or payment points to is not deleted.
// - Modify follows its button: enabled on a title that may change, it edits
//   the part (a title without parts gets a new one); otherwise it shows the
//   current part read-only, and nothing when there is none.
#include "framework/C_DetailGrid2.h"
#include "payment_methods/modalidade/ChecagemModalidade.h"
#include "payment_methods/modalidade/TituloDasModalidades.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"

#include <functional>

// The parts' data set: it runs the hooks inside the unit of work that writes
// each change, before (to lock and check) and after (to follow the title).
class TQueryModalidade : public TQuery {
public:
    using TQuery::TQuery;
    std::function<void(const Row&, TUpdateStatus)> AntesDeGravar;
    std::function<void(TUpdateStatus)> DepoisDeGravar;

protected:
    void applyRow(const Row& row, TUpdateStatus kind) override;
};

// What the payment-method editor lends the parts: the form that edits a part
// (its add, modify and consultation showings) and what the checks take from it.
struct EditorModalidade {
    TF_DetailGrid2* Form = nullptr;
    // The title the next showing reads its supplier, favoured party and company from.
    std::function<void(TDataSet*)> Titulo;
    std::function<QString()> LeiautePagfor;     // its leiaute_pagfor
    std::function<void()> SetaValorCampoBoleto;  // the boleto field grid back into the row
    std::function<void(FocoModalidade)> Foca;    // the amount or the description, when it can take the focus
};

class ModalidadesTitulo : public QObject {
public:
    // Builds the page's grid, buttons and menu and the data sets on the form.
    ModalidadesTitulo(TituloDasModalidades& Titulo, TTabSheet* Pagina);

    TQueryModalidade* Q_Titulo_Modalidade;
    TUpdateSQL* Upd_Titulo_Modalidade;
    TDataSource* DS_Titulo_Modalidade;
    TQuery* Q_Total_Modalidade;
    TPopupMenu* PopupMenu3;
    // The page's add, modify and delete buttons and its grid.
    TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    TDBGrid* DBGrid3;
    TMenuItem *MenuItem1, *MenuItem2, *MenuItem3;

    EditorModalidade Editor;

    // After the form's creation: the title's save writes the portfolio value.
    void FormCreate();
    // Closes and opens the parts and their totals for the title.
    void Abre();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    void Q_Titulo_ModalidadeAfterOpen();
    void Q_Titulo_ModalidadeAfterInsert();
    void Q_Titulo_ModalidadeBeforePost();

    // The part was sent to the bank or settled: it is only shown.
    static bool SomenteConsulta(const Variant& Chave);
    // A batch item or a payment points to the part: it stays.
    static bool Referenciada(const Variant& Chave);

    // The statements as built from the row's columns.
    static QString SqlModalidades();
    static QString SqlInsereModalidade();
    static QString SqlAlteraModalidade();
    static QString SqlTotalModalidades();

private:
    Variant chaveTitulo() const;
    void abreTotal();
    void travaTitulo();
    // The portfolio value the parts leave; nothing when it does not follow them.
    std::optional<Currency> carteira();
    void gravaCarteira();
    void mostraCarteira();
    // The editor, told the title it shows next; nullptr before the detail form made it.
    TF_DetailGrid2* editor();
    TituloDasModalidades& titulo_;
    TF_DetailGrid2& f_;
};
