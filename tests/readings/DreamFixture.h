#pragma once
// A small dream book in the layout the content builder writes: the table, its trigram index
// over title and keywords, and subjects chosen to tell the search's rules apart.
#include <string>

// Ids are out of title order on purpose: 蛇咬人 comes before 蛇, 下雨 before 喝水.
inline const char* kDreamBookSql = R"(
CREATE TABLE jiemeng (id INTEGER NOT NULL, category TEXT NOT NULL, title TEXT NOT NULL,
                      keywords TEXT NOT NULL, content TEXT NOT NULL);
CREATE UNIQUE INDEX jiemeng_id ON jiemeng (id);
CREATE UNIQUE INDEX jiemeng_title ON jiemeng (title);
CREATE INDEX jiemeng_category ON jiemeng (category, id);
CREATE INDEX jiemeng_words ON jiemeng (title, keywords, category, id);
CREATE VIRTUAL TABLE jiemeng_fts USING fts5(title, keywords, content='jiemeng', content_rowid='id',
                                            tokenize='trigram');
INSERT INTO jiemeng VALUES
 (1, '人物', '梦见母亲', '母亲、妈妈、娘', '梦见母亲，旧说主家宅平安。' || char(10) || char(10) || '现代解读：思念与依恋。'),
 (2, '人物', '梦见死去的亲人', '去世的亲人、已故亲人、过世的奶奶', '梦见已故的亲人，多为思念。'),
 (3, '身体', '梦见掉牙', '牙齿脱落、掉牙齿、门牙', '掉牙之梦，旧说应在长辈。'),
 (4, '动物', '梦见蛇咬人', '被蛇咬、毒蛇', '蛇咬人者，主得财。'),
 (5, '动物', '梦见蛇', '白蛇、黑蛇、被蛇咬、蟒蛇', '蛇为小龙。'),
 (6, '动物', '梦见龙', '青龙、飞龙', '龙主贵。'),
 (7, '动物', '梦见老虎', '猛虎、虎', '虎主威。'),
 (8, '自然与天象', '梦见下雨', '大雨、淋雨、雨水', '雨主润泽。'),
 (9, '饮食', '梦见喝水', '口渴、喝水', '喝水解渴。'),
 (10, '自然与天象', '梦见水', '清水、洪水、大水', '水主财。'),
 (11, '活动', '梦见飞', '飞翔、在天上飞、飞起来', '飞主升腾。'),
 (12, '活动', '梦见考试', '考场、考卷、测验', '考试主求名。'),
 (13, '活动', '梦见被追', '被人追、被追杀、逃跑', '被追主压力。'),
 (14, '情感与婚恋', '梦见结婚', '婚礼、新娘、新郎', '结婚主喜。'),
 (15, '情感与婚恋', '梦见怀孕', '有了身孕、大肚子', '怀孕主添丁。'),
 (16, '物品', '梦见钱', '捡钱、钞票、金钱', '钱主进财。'),
 (17, '其他', '梦见符号', '百分号%、下划线_、引号''"、尖括号<b>', '符号之梦。');
INSERT INTO jiemeng_fts(jiemeng_fts) VALUES ('rebuild');
)";

// The categories of the fixture in the book's order, with their numbers of subjects.
inline const char* kDreamCategoriesInOrder[] = {"人物", "身体",       "动物", "自然与天象", "饮食",
                                                "活动", "情感与婚恋", "物品", "其他"};
