// What grids and data-bound editors bind to: a named handle on one dataset.
#pragma once

#include <QObject>

namespace Kolvetra::Db {

class Query;

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(Query *dataset = nullptr, QObject *parent = nullptr)
        : QObject(parent)
        , m_dataset(dataset)
    {}

    Query *DataSet() const { return m_dataset; }
    void SetDataSet(Query *dataset) { m_dataset = dataset; }

private:
    Query *m_dataset;
};

} // namespace Kolvetra::Db
