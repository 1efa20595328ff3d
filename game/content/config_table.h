#pragma once
// What the three content tables share: rows in a dictionary keyed by the row's ID text, built
// once on first use by the table's own Build, never rebuilt.
#include <map>
#include <string>

namespace game {

template <class Table, class Row>
class ConfigTable {
  public:
    static void Load() {
        if (mLoaded) return;
        mLoaded = true;
        mDatas.clear();
        Table::Build(mDatas);
    }
    // Null for an ID that is not in the table.
    static const Row* Get(const std::string& id) {
        Load();
        auto it = mDatas.find(id);
        return it == mDatas.end() ? nullptr : &it->second;
    }
    static const std::map<std::string, Row>& GetAll() {
        Load();
        return mDatas;
    }

  protected:
    static inline std::map<std::string, Row> mDatas;
    static inline bool mLoaded = false;
};

}  // namespace game
