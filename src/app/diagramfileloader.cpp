/*
 * Supplies the function by which a routine library reads a diagram file as a tree of nodes.
 * Failure is a null pointer with the reason in `error`.
 */
#include "app/diagramfileloader.h"

#include <QFileInfo>

#include "app/converter.h"
#include "documents/documentwindow.h"
#include "elements/elementnodes.h"

namespace kp {

lang::RoutineLibrary::Loader DiagramFileLoader() {
    return [](const QString& file, QString& error) -> std::shared_ptr<const DiagramTree> {
        // Refuses folders as well as missing names before a document is involved.
        if (!QFileInfo(file).isFile()) {
            error = QStringLiteral("Die Datei gibt es nicht.");
            return nullptr;
        }
        std::shared_ptr<DiagramTree> tree;
        const QString message = Converter::WithDocument(file, [&](TMDIChild& document) {
            // Built inside the callback, where the document is at hand; `tree` carries it out.
            tree = std::make_shared<DiagramTree>(ElementNodes::Tree(*document.Root()));
            return QString();
        });
        if (!message.isEmpty()) {
            error = message;
            return nullptr;
        }
        return tree;
    };
}

}  // namespace kp
