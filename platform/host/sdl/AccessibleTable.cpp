// AccessibleTable.cpp: the AT-SPI2 Table interface of the list view, and
// Selection of tables, lists and menus.
#include "platform/host/sdl/AccessibleInterfaces.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bt::host::sdl::atspi {

namespace {

// --- Table: header cells are row -1, each row's cells its children ---

struct TableShape {
    // Both counts start at zero because shapeOf counts them up from the children. Header cells
    // never add to the row count, so the valid data rows run from 0 to rows - 1.
    int rows = 0;
    int columns = 0;
};

// Counts the children afresh on each call, so the shape follows whatever the tree holds at that
// moment. Children with neither of the two roles are passed over, and a table without header cells
// reports zero columns even if its rows have cells.
TableShape shapeOf(void* userdata)
{
    Object& o = self(userdata);
    TableShape shape;
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = o.bus->node(child);
        if (c.role == AccessibleRole::TableColumnHeader) {
            ++shape.columns;
        } else if (c.role == AccessibleRole::TableRow) {
            ++shape.rows;
        }
    }
    return shape;
}

// Returns a node index for the bus, or -1 when nothing matches; callers test for a negative result
// before using it. Row and column are compared with the nodes' own row and column fields, not with
// their positions among the children. For row 2, column 1 it finds the TableRow child whose row is
// 2, then that row's child whose column is 1.
int cellAt(void* userdata, int32_t row, int32_t column)
{
    Object& o = self(userdata);
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = o.bus->node(child);
        if (row == -1 && c.role == AccessibleRole::TableColumnHeader && c.column == column) {
            return child;
        }
        // A row that lacks the column doesn't end the search: the loop goes on to the remaining
        // children and falls through to -1 only after the last. If two cells match, the first in
        // child order wins.
        if (c.role == AccessibleRole::TableRow && c.row == row) {
            for (const int cell : c.children) {
                if (o.bus->node(cell).column == column) {
                    return cell;
                }
            }
        }
    }
    return -1;
}

int getNRows(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", shapeOf(userdata).rows);
}

int getNColumns(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", shapeOf(userdata).columns);
}

// Serves both Caption and Summary. It passes -1 where the other callers of appendReference pass
// the index of a node, so no caption or summary object is named.
int getNullReference(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return self(userdata).bus->appendReference(reply, -1);
}

// Row -1 is not refused here: cellAt takes it as the header row, so a caller can reach header
// cells through this method too. A position that matches no cell becomes an error reply, not an
// empty reference.
int getAccessibleAt(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t row = 0;
    int32_t column = 0;
    if (int r = sd_bus_message_read(m, "ii", &row, &column); r < 0) {
        return r;
    }
    const int cell = cellAt(userdata, row, column);
    if (cell < 0) {
        return invalidIndex(error);
    }
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, cell); });
}

// Goes through cellAt with the header's row number, -1, so a column is found by the header cell's
// column field and not by its place among the children.
int getColumnHeader(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t column = 0;
    if (int r = sd_bus_message_read(m, "i", &column); r < 0) {
        return r;
    }
    const int header = cellAt(userdata, -1, column);
    if (header < 0) {
        return invalidIndex(error);
    }
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, header); });
}

// Numbers the data cells row by row, left to right. With 3 columns, row 2 and column 1 give 2 * 3
// + 1 = 7. Header cells have no index, as row -1 is refused. The bounds come from the shape alone,
// so the cell itself is not looked up. getRowOrColumnAtIndex undoes this numbering, and the two
// must change together.
int getIndexAt(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t row = 0;
    int32_t column = 0;
    if (int r = sd_bus_message_read(m, "ii", &row, &column); r < 0) {
        return r;
    }
    const TableShape shape = shapeOf(userdata);
    if (row < 0 || row >= shape.rows || column < 0 || column >= shape.columns) {
        return invalidIndex(error);
    }
    return sd_bus_reply_method_return(m, "i", row * shape.columns + column);
}

// The inverse of getIndexAt. With 3 columns, index 7 gives row 7 / 3 = 2 and column 7 % 3 = 1.
int getRowOrColumnAtIndex(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t index = 0;
    if (int r = sd_bus_message_read(m, "i", &index); r < 0) {
        return r;
    }
    const TableShape shape = shapeOf(userdata);
    // A table with no columns is refused here, before the division and the remainder below could
    // use zero as a divisor.
    if (index < 0 || shape.columns == 0 || index >= shape.rows * shape.columns) {
        return invalidIndex(error);
    }
    // Two methods share this handler, and only the member name of the call tells them apart. Any
    // name other than GetRowAtIndex is answered with the column, so this string has to match the
    // one in kTableTable.
    const bool row = std::strcmp(sd_bus_message_get_member(m), "GetRowAtIndex") == 0;
    return sd_bus_reply_method_return(m, "i", row ? index / shape.columns : index % shape.columns);
}

// Answers with the rows' own row numbers, in child order, not with child positions or node
// indexes. With no row selected the array is empty, which is not an error.
int getSelectedRows(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Object& o = self(userdata);
    std::vector<int32_t> rows;
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = o.bus->node(child);
        if (c.role == AccessibleRole::TableRow && (c.states & stateBit(AccessibleState::Selected))) {
            rows.push_back(c.row);
        }
    }
    // The lambda borrows rows by reference, so it has to run before this function returns.
    // append_array takes its size in bytes, not elements: three selected rows make 12.
    return replyWith(m, [&](sd_bus_message* reply) {
        return sd_bus_message_append_array(reply, 'i', rows.data(), rows.size() * sizeof(int32_t));
    });
}

// A row number that no child carries is answered with false, unlike the index lookups above, which
// reply with an error.
int isRowSelected(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t row = 0;
    if (int r = sd_bus_message_read(m, "i", &row); r < 0) {
        return r;
    }
    bool selected = false;
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = self(userdata).bus->node(child);
        selected = selected || (c.role == AccessibleRole::TableRow && c.row == row &&
                                (c.states & stateBit(AccessibleState::Selected)) != 0);
    }
    return sd_bus_reply_method_return(m, "b", selected);
}

}  // namespace

// sd-bus keeps using this array after registration instead of copying it, so it needs static
// lifetime. Each input signature must agree with what its handler reads. The property offsets are
// 0, so getters receive the same userdata pointer that was registered.
const sd_bus_vtable kTableTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NRows", "i", getNRows, 0, 0),
    SD_BUS_PROPERTY("NColumns", "i", getNColumns, 0, 0),
    SD_BUS_PROPERTY("Caption", "(so)", getNullReference, 0, 0),
    SD_BUS_PROPERTY("Summary", "(so)", getNullReference, 0, 0),
    SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", getAccessibleAt, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetIndexAt", "ii", "i", getIndexAt, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRowAtIndex", "i", "i", getRowOrColumnAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetColumnAtIndex", "i", "i", getRowOrColumnAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetColumnHeader", "i", "(so)", getColumnHeader, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSelectedRows", "", "ai", getSelectedRows, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("IsRowSelected", "i", "b", isRowSelected, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

namespace {

// --- Selection: of a table's rows, a list's items, a menu's items ---

std::vector<int> selectedChildren(void* userdata)
{
    // The result holds node indexes in child order, which fixes what a position in the selection
    // means to getSelectedChild. Roles are not checked: any child with the Selected state counts.
    std::vector<int> selected;
    for (const int child : nodeOf(userdata).children) {
        if (self(userdata).bus->node(child).states & stateBit(AccessibleState::Selected)) {
            selected.push_back(child);
        }
    }
    return selected;
}

// Counts through selectedChildren, so this number is exactly the upper bound that getSelectedChild
// accepts for its index.
int getNSelectedChildren(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                         sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(selectedChildren(userdata).size()));
}

// The index counts selected children only. If the children are nodes 10, 11, 12 and 13, and 11 and
// 13 are selected, index 1 means node 13. isChildSelected and selectChild count all children
// instead, where index 1 means node 11.
int getSelectedChild(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const std::vector<int> selected = selectedChildren(userdata);
    if (at < 0 || at >= static_cast<int32_t>(selected.size())) {
        return invalidIndex(error);
    }
    const int child = selected[static_cast<size_t>(at)];
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, child); });
}

// The index is a position among all children, whatever their role. In a table the header cells
// take up positions too, so it need not equal a row number.
int isChildSelected(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const auto& children = nodeOf(userdata).children;
    if (at < 0 || at >= static_cast<int32_t>(children.size())) {
        return invalidIndex(error);
    }
    const AccessibleNode& child = self(userdata).bus->node(children[static_cast<size_t>(at)]);
    return sd_bus_reply_method_return(m, "b", (child.states & stateBit(AccessibleState::Selected)) != 0);
}

// Selecting is the child's tap (a row, a list item, a menu item); the device
// selects one thing at a time, so nothing is deselected on its own.
int selectChild(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const auto& children = nodeOf(userdata).children;
    if (at < 0 || at >= static_cast<int32_t>(children.size())) {
        return invalidIndex(error);
    }
    // The reply carries what tap returns, so a tap that is turned down reaches the caller as false
    // and not as a bus error. Only an index outside the children is an error.
    return sd_bus_reply_method_return(m, "b", self(userdata).bus->tap(children[static_cast<size_t>(at)]));
}

// Answers false for any index, in range or not, and changes nothing. The argument is still read,
// so a message that cannot be read returns that failure instead.
int refuseIndex(sd_bus_message* m, void*, sd_bus_error*)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", false);
}

}  // namespace

// The deselecting methods that take an index go to refuseIndex, while those without arguments go
// to refuse, since refuseIndex would fail to read an index from an empty message.
const sd_bus_vtable kSelectionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NSelectedChildren", "i", getNSelectedChildren, 0, 0),
    SD_BUS_METHOD("GetSelectedChild", "i", "(so)", getSelectedChild, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SelectChild", "i", "b", selectChild, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeselectSelectedChild", "i", "b", refuseIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("IsChildSelected", "i", "b", isChildSelected, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SelectAll", "", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ClearSelection", "", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeselectChild", "i", "b", refuseIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace bt::host::sdl::atspi
