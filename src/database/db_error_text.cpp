/*
 * Sorts a MySQL client or server error number into one of three states of the link and builds the
 * user's message from that state. The number passes through link_state to what_happened, which
 * picks the dictionary sentence, and for_user appends the software's own text.
 */
#include "database/db_error_text.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include "database/rdbms.h"
#include "settings/gui_dictionary.h"

namespace db_error {

LINK link_state(int error_no) {
    switch (error_no) {
        case CR_SOCKET_CREATE_ERROR:
        case CR_CONNECTION_ERROR:
        case CR_CONN_HOST_ERROR:
        case CR_IPSOCK_ERROR:
        case CR_UNKNOWN_HOST:
            return LINK::unreachable;
        case CR_SERVER_GONE_ERROR:
        case CR_SERVER_HANDSHAKE_ERR:
        case CR_SERVER_LOST:
        case CR_SERVER_LOST_EXTENDED:
        case ER_CONNECTION_KILLED:
        case ER_SERVER_SHUTDOWN:
            return LINK::lost;
        // Every number not listed counts as intact, so a duplicate key (1062) is told as a refusal
        // and not as a broken link.
        default:
            return LINK::intact;
    }
}

namespace {

const std::string& what_happened(LINK link) {
    switch (link) {
        case LINK::unreachable: return GUI_DICTIONARY::msg_db_unreachable();
        case LINK::lost: return GUI_DICTIONARY::msg_db_connection_lost();
        case LINK::intact: break;
    }
    return GUI_DICTIONARY::msg_db_refused();
}

}  // namespace

std::string for_user(int error_no, const std::string& error_msg) {
    return what_happened(link_state(error_no)) + "\n" + GUI_DICTIONARY::lbl_db_own_words() + " " + error_msg;
}

std::string for_user(const RDBMS& db) { return for_user(db.error_no(), db.error_msg()); }

}  // namespace db_error
