#pragma once
// Everything the program reads pictures, measurements or rows from is a data
// source: it is connected, executed, asked for its data and disconnected.
// The file source, the cameras, the distance sensor and the database
// connection derive from it. Each heir names and types its own data, so the
// data itself is not part of this base.
class DATA_SOURCE {
public:
    virtual ~DATA_SOURCE() = default;

    bool is_connected() const { return is_connected_; }
    bool is_initialized() const { return is_initialized_; }
    bool has_error_occurred() const { return has_error_occurred_; }

    void set_is_connected(bool connected) { is_connected_ = connected; }

    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual void execute() = 0;

    // A hook for tests of heirs that can lose their link; the plain source
    // has no link to lose and does nothing.
    virtual void simulate_connection_loss() {}

protected:
    DATA_SOURCE() = default;
    DATA_SOURCE(const DATA_SOURCE&) = default;
    DATA_SOURCE& operator=(const DATA_SOURCE&) = default;

    void set_is_initialized(bool initialized) { is_initialized_ = initialized; }
    void set_has_error_occurred(bool failed) { has_error_occurred_ = failed; }

private:
    bool is_connected_ = false;
    bool is_initialized_ = false;
    bool has_error_occurred_ = false;
};
