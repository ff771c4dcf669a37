/*
 * Sends statements to a PostgreSQL server through libpqxx and hands the answers back as the rows
 * of the common SqlConnection interface. Callers hold only that interface, and pqxx's refused
 * statements and broken connections reach them as std::runtime_error.
 */
#include "service/storage/postgres_connection.h"

#include <pqxx/pqxx>

#include <stdexcept>

namespace service {

namespace {

class PostgresConnection final : public SqlConnection {
public:
    // The try spans the whole constructor, since an exception from the initializer of connection_
    // cannot be caught inside the body.
    explicit PostgresConnection(const std::string& address) try : connection_(address) {
    } catch (const std::exception& problem) {
        // The address may carry a password: it is not repeated.
        throw std::runtime_error(std::string("cannot connect to the PostgreSQL database: ") + problem.what());
    }

    std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& parameters) override {
        std::vector<const char*> values;
        // The pointers lead into `parameters`, which outlives the call; a null one binds SQL NULL,
        // which an empty text does not.
        for (const auto& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
        try {
            // A nontransaction sends no BEGIN of its own: a statement commits by itself unless an
            // earlier one on this connection opened a transaction.
            pqxx::nontransaction work(connection_);
            const pqxx::result result = work.exec_params(sql, pqxx::prepare::make_dynamic_params(values));
            // One list of column names is shared by the rows of a result.
            auto columns = std::make_shared<std::vector<std::string>>();
            for (pqxx::row::size_type column = 0; column < result.columns(); ++column)
                columns->emplace_back(result.column_name(column));
            std::vector<SqlRow> rows;
            for (const auto& found : result) {
                std::vector<SqlValue> values;
                for (const auto& field : found)
                    values.emplace_back(field.is_null() ? SqlValue() : SqlValue(field.c_str()));
                rows.emplace_back(columns, std::move(values));
            }
            return rows;
        } catch (const pqxx::sql_error& problem) {
            throw std::runtime_error(std::string("PostgreSQL refused a statement: ") + problem.what());
        } catch (const pqxx::broken_connection& problem) {
            throw std::runtime_error(std::string("the PostgreSQL connection broke: ") + problem.what());
        }
    }

    SqlDialect dialect() const override { return SqlDialect::Postgres; }
    bool usable() const override { return connection_.is_open(); }

private:
    pqxx::connection connection_;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgresConnection(const std::string& address) {
    return std::make_unique<PostgresConnection>(address);
}

}  // namespace service
