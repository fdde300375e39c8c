// The payable-title list through the library's export: "titulos-pagar" opens
// it without modal state, prints the rows of its default search as its grid
// shows them, and closes it; with --janelas the list stays on screen (modally
// with --modal) until it is closed. Menu "Financeiro › Títulos a Pagar".
#include "HostCommands.h"
#include "HostLibrary.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QTableView>

namespace {

// Opens the payable-title list through the library's ex_titulo_pagar export and, in a console run,
// reads its rows back from the grid's model. No window is taken from the export call, so
// listaAberta finds the list among the application's visible top-level widgets by its object name.
// titulosPagar then either waits until the list is closed, or prints it with imprimeGrade and
// closes it.
QWidget* listaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("F_Titulo_Pagar") && w->isVisible())
            return w;
    return nullptr;
}

// Gives exactly largura characters, so the columns line up: "42" in a right-aligned width of 6
// gets four spaces before it, and a longer text loses its end, whichever way it is aligned.
QString celula(const QString& texto, int largura, bool direita)
{
    const QString t = texto.left(largura);
    return direita ? t.rightJustified(largura) : t.leftJustified(largura);
}

// The grid's columns up to the paid value, as wide as the console allows.
void imprimeGrade(QTableView* grade, QTextStream& out)
{
    QAbstractItemModel* m = grade->model();
    struct Coluna {
        int indice;
        int largura;
        bool direita;
    };
    std::vector<Coluna> colunas;
    // Columns are picked by their exact heading, not by position: a heading missing from the grid
    // is skipped, one not listed here is not printed, and the order printed is the grid's.
    const std::vector<std::pair<QString, std::pair<int, bool>>> larguras = {
        {QStringLiteral("Empresa"), {7, false}},      {QStringLiteral("Chave"), {6, true}},
        {QStringLiteral("Espécie"), {7, false}},      {QStringLiteral("Número"), {12, false}},
        {QStringLiteral("Favorecido"), {28, false}},  {QStringLiteral("Vencimento"), {10, false}},
        {QStringLiteral("Moeda"), {5, false}},        {QStringLiteral("Valor"), {12, true}},
        {QStringLiteral("Situação"), {12, false}},    {QStringLiteral("PagFor"), {6, true}},
        {QStringLiteral("Valor Atualizado"), {16, true}}, {QStringLiteral("Valor Pago"), {12, true}},
    };
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        for (const auto& [nome, l] : larguras)
            if (nome == titulo)
                colunas.push_back({c, l.first, l.second});
    }
    QStringList linha;
    for (const Coluna& c : colunas)
        linha << celula(m->headerData(c.indice, Qt::Horizontal).toString(), c.largura, c.direita);
    out << linha.join(u' ') << Qt::endl;
    for (int r = 0; r < m->rowCount(); ++r) {
        linha.clear();
        for (const Coluna& c : colunas)
            linha << celula(m->index(r, c.indice).data().toString(), c.largura, c.direita);
        out << linha.join(u' ') << Qt::endl;
    }
    out << m->rowCount() << " títulos" << Qt::endl;
}

int titulosPagar(HostContext& ctx)
{
    auto exporta = ctx.lib.proc<TituloPagarProc>("ex_titulo_pagar");
    const bool modal = ctx.args.contains(QStringLiteral("--modal"));
    if (ctx.interactive) {
        exporta(nullptr, modal ? 1 : 0);
        // Null when the list was already closed by the time the export returned, as after a modal
        // run; the loop below is then skipped.
        QPointer<QWidget> lista = listaAberta();
        // The QPointer turns null if the window is destroyed, so it is tested before isVisible().
        // WaitForMoreEvents sleeps between events instead of spinning.
        while (lista && lista->isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return 0;
    }
    // Opened without modal state whatever --modal says, since the call has to return for the rows
    // to be read.
    exporta(nullptr, 0);
    QPointer<QWidget> lista = listaAberta();
    auto* grade = lista ? lista->findChild<QTableView*>(QStringLiteral("DBGrid1")) : nullptr;
    if (!grade) {
        ctx.out << "A lista de títulos a pagar não foi aberta." << Qt::endl;
        return 1;
    }
    // Lets events already queued for the new window run before its rows are read.
    QApplication::processEvents();
    ctx.out << "Títulos a Pagar (pesquisa inicial: abertos a vencer)" << Qt::endl;
    imprimeGrade(grade, ctx.out);
    lista->close();
    return 0;
}

const HostRegistrar comando(QStringLiteral("titulos-pagar"), QStringLiteral("titulos-pagar [--modal]"), titulosPagar);
// Needs no waiting loop like the command's: the host window's event loop goes on running and
// serves the list.
const HostRegistrar menu(
    QStringLiteral("&Financeiro"), QStringLiteral("Títulos a Pagar"),
    [](HostContext& ctx) { ctx.lib.proc<TituloPagarProc>("ex_titulo_pagar")(nullptr, 0); }, 0);

}  // namespace
