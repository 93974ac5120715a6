-- The empty Tarvex database (Aluminium.mdb).
-- Declared types are read back by the engine layer: LONG, BYTE, DOUBLE,
-- BOOLEAN, DATE (ISO text, no time), TEXT(n) with its defined size, and
-- COUNTER for a number the database assigns on insert.

CREATE TABLE Orders (
  Number          LONG,
  Order_Date      DATE,
  Open_Close      BOOLEAN,
  CustomerName    TEXT(50),
  CustomerAddress TEXT(50),
  CustomerTel     TEXT(20)
);
CREATE UNIQUE INDEX PrimaryKey ON Orders (Number);

CREATE TABLE Cuts (
  Num          LONG,
  Name         TEXT(50),
  MyWidth      DOUBLE,
  MYHeight     DOUBLE,
  Mashkof_W    DOUBLE,
  Mashkof_H    DOUBLE,
  Kanaf_W      DOUBLE,
  Kanaf_H      DOUBLE,
  Glass_W      DOUBLE,
  Glass_H      DOUBLE,
  Reshet_W     DOUBLE,
  Reshet_H     DOUBLE,
  Mashof_Kind  TEXT(20),
  Mahkof_Color TEXT(20),
  Mahkof_Count BYTE,
  Kanaf_Kind   TEXT(20),
  Kanaf_Color  TEXT(20),
  Kanaf_Count  BYTE,
  Glass_Kind   TEXT(20),
  Glass_Color  TEXT(20),
  Glass_Count  BYTE,
  Reshet_Kind  TEXT(20),
  Reshet_Color TEXT(20),
  Reshet_Count BYTE,
  Kind         TEXT(20),
  MyWidth_2    DOUBLE,
  MYHeight_2   DOUBLE,
  U_Thick      DOUBLE,
  U_Cut        DOUBLE,
  U_Vasa       DOUBLE,
  Shalav_Thick DOUBLE,
  Shalav_Width DOUBLE,
  Shalav_Count DOUBLE,
  Sign         TEXT(50),
  Rem          TEXT(50),
  Argaz_Width  DOUBLE,
  Argaz_Height DOUBLE,
  Order_Num    LONG,
  Order_Date   DATE
);
-- Every line list selects one order's lines: the order window's list by date, the
-- writer's next number and the report by number.
CREATE INDEX Cuts_Order_Date ON Cuts (Order_Num, Order_Date);
CREATE INDEX Cuts_Order_Line ON Cuts (Order_Num, Num);

CREATE TABLE Serials (
  AutoNum   INTEGER PRIMARY KEY AUTOINCREMENT, -- COUNTER
  Name      TEXT(50),
  Mashkof_W DOUBLE,
  Mashkof_H DOUBLE,
  Kanaf_W   DOUBLE,
  Kanaf_H   DOUBLE,
  Glass_W   DOUBLE,
  Glass_H   DOUBLE,
  Reshet_W  DOUBLE,
  Reshet_H  DOUBLE,
  Nativ_Num LONG,
  Kanaf_Num LONG,
  Rem       TEXT(50),
  Sign      TEXT(50),
  Kind      TEXT(50)
);

CREATE TABLE MashkofKind  (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
CREATE TABLE KanafKind    (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
CREATE TABLE GlassKind    (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
CREATE TABLE ReshetKind   (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
CREATE TABLE MashkofColor (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
CREATE TABLE KanafColor   (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
CREATE TABLE GlassColor   (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
CREATE TABLE ReshetColor  (Code INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(20));
