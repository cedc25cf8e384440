-- The database delivered beside the program as db.mdb. The program never creates tables or the
-- rows it relies on (sentinel rows, counters, the settings row): they all come from this script.
--
-- Declared type names tell the data layer how to read a value back:
--   INTEGER   whole number (ids, counts)          REAL      fraction, percentage
--   CURRENCY  money, read into a fixed-point value YESNO     0/1
--   DATETIME  text 'YYYY-MM-DD HH:MM:SS'          TEXT      text, compared without case
-- STRICT tables would refuse those names, so CHECK constraints refuse the wrong kind of value
-- instead, as the old database engine did: text in a number column, a yes/no other than 0/1, a
-- malformed date, a whole number outside 32 bits, a text longer than its column.
-- Keys are AUTOINCREMENT so that a deleted id is never issued again.
-- No REFERENCES clauses: referential rules are kept by the program's delete guards, and some
-- rows are left behind on purpose (an item's prices stay when the item is deleted).

PRAGMA journal_mode=DELETE;

BEGIN TRANSACTION;

-- Catalogue -------------------------------------------------------------------------------------

CREATE TABLE category (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT COLLATE NOCASE CHECK (length(name) <= 255)
);
CREATE INDEX category_name ON category (name);

CREATE TABLE subcategory (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    name       TEXT COLLATE NOCASE CHECK (length(name) <= 255),
    -- 1 is the "none" category, which the item import gives the sub-categories it creates.
    categoryid INTEGER DEFAULT 1
        CHECK (typeof(categoryid) IN ('integer','null') AND categoryid BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX subcategory_name ON subcategory (name);
CREATE INDEX subcategory_categoryid_name ON subcategory (categoryid, name);

CREATE TABLE warehouse (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT COLLATE NOCASE CHECK (length(name) <= 255)
);
CREATE INDEX warehouse_name ON warehouse (name);

CREATE TABLE location (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    name        TEXT COLLATE NOCASE CHECK (length(name) <= 255),
    -- Every location must belong to a warehouse for the picking list's join; 1 is the default.
    warehouseid INTEGER DEFAULT 1
        CHECK (typeof(warehouseid) IN ('integer','null') AND warehouseid BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX location_name ON location (name);
CREATE INDEX location_warehouseid_name ON location (warehouseid, name);

-- No column here may share a name with a column of item other than id: the stock reports
-- select "*" from both tables together.
CREATE TABLE vendor (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    BusinessName TEXT COLLATE NOCASE CHECK (length(BusinessName) <= 255),
    ContactName  TEXT COLLATE NOCASE CHECK (length(ContactName) <= 255),
    Address1     TEXT COLLATE NOCASE CHECK (length(Address1) <= 255),
    Address2     TEXT COLLATE NOCASE CHECK (length(Address2) <= 255),
    City         TEXT COLLATE NOCASE CHECK (length(City) <= 255),
    State        TEXT COLLATE NOCASE CHECK (length(State) <= 255),
    Country      TEXT COLLATE NOCASE CHECK (length(Country) <= 255),
    PostCode     TEXT COLLATE NOCASE CHECK (length(PostCode) <= 255),
    Phone        TEXT COLLATE NOCASE CHECK (length(Phone) <= 255),
    Fax          TEXT COLLATE NOCASE CHECK (length(Fax) <= 255),
    Email        TEXT COLLATE NOCASE CHECK (length(Email) <= 255),
    Notes        TEXT COLLATE NOCASE -- any number of lines: no width
);
CREATE INDEX vendor_businessname ON vendor (BusinessName);

CREATE TABLE taxrate (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    name       TEXT COLLATE NOCASE CHECK (length(name) <= 255),
    -- REAL so that percentage/100 is never an integer division.
    percentage REAL CHECK (typeof(percentage) IN ('integer','real','null'))
);
CREATE INDEX taxrate_name ON taxrate (name);

CREATE TABLE PriceList (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT COLLATE NOCASE CHECK (length(name) <= 255)
);
CREATE INDEX pricelist_name ON PriceList (name);

CREATE TABLE item (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Number          TEXT COLLATE NOCASE CHECK (length(Number) <= 255),
    Name            TEXT COLLATE NOCASE CHECK (length(Name) <= 255),
    Description     TEXT COLLATE NOCASE, -- copied whole into invoice lines: no width
    Barcode         TEXT COLLATE NOCASE CHECK (length(Barcode) <= 50),
    -- An item without a location, sub-category, vendor or tax rate names the sentinel row 1,
    -- never 0 or Null: the inventory list and the reports join on these.
    LocationID      INTEGER DEFAULT 1
        CHECK (typeof(LocationID) IN ('integer','null') AND LocationID BETWEEN -2147483648 AND 2147483647),
    SubCategoryID   INTEGER DEFAULT 1
        CHECK (typeof(SubCategoryID) IN ('integer','null') AND SubCategoryID BETWEEN -2147483648 AND 2147483647),
    VendorID        INTEGER DEFAULT 1
        CHECK (typeof(VendorID) IN ('integer','null') AND VendorID BETWEEN -2147483648 AND 2147483647),
    TaxRateID       INTEGER DEFAULT 1
        CHECK (typeof(TaxRateID) IN ('integer','null') AND TaxRateID BETWEEN -2147483648 AND 2147483647),
    -- Counts start at 0, as the item import assumes before it reads a row's cells.
    NoInStock       INTEGER DEFAULT 0
        CHECK (typeof(NoInStock) IN ('integer','null') AND NoInStock BETWEEN -2147483648 AND 2147483647),
    ReorderLevel    INTEGER DEFAULT 0
        CHECK (typeof(ReorderLevel) IN ('integer','null') AND ReorderLevel BETWEEN -2147483648 AND 2147483647),
    MinStockLevel   INTEGER DEFAULT 0
        CHECK (typeof(MinStockLevel) IN ('integer','null') AND MinStockLevel BETWEEN -2147483648 AND 2147483647),
    WarrantyReturns INTEGER DEFAULT 0
        CHECK (typeof(WarrantyReturns) IN ('integer','null') AND WarrantyReturns BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX item_barcode ON item (Barcode);
CREATE INDEX item_number ON item (Number);
CREATE INDEX item_name ON item (Name);
-- The delete guards of sub-categories, vendors, locations and tax rates count items by these.
CREATE INDEX item_subcategoryid ON item (SubCategoryID);
CREATE INDEX item_vendorid ON item (VendorID);
CREATE INDEX item_locationid ON item (LocationID);
CREATE INDEX item_taxrateid ON item (TaxRateID);

CREATE TABLE ItemPriceList (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    ItemID      INTEGER
        CHECK (typeof(ItemID) IN ('integer','null') AND ItemID BETWEEN -2147483648 AND 2147483647),
    PriceListID INTEGER
        CHECK (typeof(PriceListID) IN ('integer','null') AND PriceListID BETWEEN -2147483648 AND 2147483647),
    Price       CURRENCY
        CHECK (typeof(Price) IN ('integer','real','null') AND Price BETWEEN -922337203685477.5808 AND 922337203685477.5807)
);
-- One price per item and price list; every writer keeps it so.
CREATE UNIQUE INDEX itempricelist_item_pricelist ON ItemPriceList (ItemID, PriceListID);
-- Covers the inventory list's price look-up, so its rows are read from the index alone.
CREATE INDEX itempricelist_item_price ON ItemPriceList (ItemID, PriceListID, Price);
CREATE INDEX itempricelist_pricelistid ON ItemPriceList (PriceListID);

-- The item number suggested for the next new item: one row.
CREATE TABLE nextitemno (
    itemnumber INTEGER
        CHECK (typeof(itemnumber) IN ('integer','null') AND itemnumber BETWEEN -2147483648 AND 2147483647)
);

CREATE TABLE ItemCustomField (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT COLLATE NOCASE CHECK (length(name) <= 255),
    type TEXT COLLATE NOCASE CHECK (length(type) <= 255),
    pos  INTEGER
        CHECK (typeof(pos) IN ('integer','null') AND pos BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX itemcustomfield_pos ON ItemCustomField (pos);

CREATE TABLE itemCustomFieldOption (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    itemCustomFieldID INTEGER
        CHECK (typeof(itemCustomFieldID) IN ('integer','null') AND itemCustomFieldID BETWEEN -2147483648 AND 2147483647),
    option            TEXT COLLATE NOCASE CHECK (length(option) <= 255)
);
CREATE INDEX itemcustomfieldoption_field_option ON itemCustomFieldOption (itemCustomFieldID, option);

CREATE TABLE ItemCustomFieldData (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    ItemID            INTEGER
        CHECK (typeof(ItemID) IN ('integer','null') AND ItemID BETWEEN -2147483648 AND 2147483647),
    ItemCustomFieldID INTEGER
        CHECK (typeof(ItemCustomFieldID) IN ('integer','null') AND ItemCustomFieldID BETWEEN -2147483648 AND 2147483647),
    Data              TEXT COLLATE NOCASE CHECK (length(Data) <= 255)
);
-- At most one value per item and field.
CREATE UNIQUE INDEX itemcustomfielddata_item_field ON ItemCustomFieldData (ItemID, ItemCustomFieldID);

CREATE TABLE itemgroup (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE CHECK (length(Name) <= 255)
);
CREATE INDEX itemgroup_name ON itemgroup (Name);

-- Memberships. The program never reads the key; a pair may occur twice (an item added twice
-- is a member twice), so nothing here is unique. No name column: the group dialog joins this
-- table with item and selects "name" unqualified.
CREATE TABLE itemgroup_item (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    itemgroupid INTEGER
        CHECK (typeof(itemgroupid) IN ('integer','null') AND itemgroupid BETWEEN -2147483648 AND 2147483647),
    ItemID      INTEGER
        CHECK (typeof(ItemID) IN ('integer','null') AND ItemID BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX itemgroup_item_itemgroupid ON itemgroup_item (itemgroupid);
CREATE INDEX itemgroup_item_itemid ON itemgroup_item (ItemID);

-- Customers and invoices ----------------------------------------------------------------------

-- customer and invoice share only ID and SubmittedDate: the printed invoice selects both
-- tables' columns with "*" and relies on every other name being unique.
CREATE TABLE customer (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    FirstName     TEXT COLLATE NOCASE CHECK (length(FirstName) <= 255),
    LastName      TEXT COLLATE NOCASE CHECK (length(LastName) <= 255),
    BusinessName  TEXT COLLATE NOCASE CHECK (length(BusinessName) <= 255),
    Address1      TEXT COLLATE NOCASE CHECK (length(Address1) <= 255),
    Address2      TEXT COLLATE NOCASE CHECK (length(Address2) <= 255),
    City          TEXT COLLATE NOCASE CHECK (length(City) <= 255),
    State         TEXT COLLATE NOCASE CHECK (length(State) <= 255),
    PostCode      TEXT COLLATE NOCASE CHECK (length(PostCode) <= 255),
    Country       TEXT COLLATE NOCASE CHECK (length(Country) <= 255),
    Phone         TEXT COLLATE NOCASE CHECK (length(Phone) <= 255),
    Fax           TEXT COLLATE NOCASE CHECK (length(Fax) <= 255),
    Email         TEXT COLLATE NOCASE CHECK (length(Email) <= 255),
    Discount      REAL CHECK (typeof(Discount) IN ('integer','real','null')),
    -- Null stands for price list 1.
    PriceListID   INTEGER
        CHECK (typeof(PriceListID) IN ('integer','null') AND PriceListID BETWEEN -2147483648 AND 2147483647),
    SubmittedDate DATETIME
        CHECK (SubmittedDate IS NULL OR (typeof(SubmittedDate) = 'text' AND SubmittedDate GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'))
);
CREATE INDEX customer_lastname_firstname ON customer (LastName, FirstName);
CREATE INDEX customer_firstname_lastname ON customer (FirstName, LastName);
CREATE INDEX customer_businessname ON customer (BusinessName);
CREATE INDEX customer_email ON customer (Email);

-- Between the insert of a new invoice and its first header save every column but
-- SubmittedDate, InvoiceNo and StockReturned is Null, so nothing else has a default.
CREATE TABLE invoice (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    SubmittedDate   DATETIME
        CHECK (SubmittedDate IS NULL OR (typeof(SubmittedDate) = 'text' AND SubmittedDate GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')),
    -- Text: "00041" keeps its leading zeros, and the user may type any number such as "A-17".
    InvoiceNo       TEXT COLLATE NOCASE CHECK (length(InvoiceNo) <= 255),
    StockReturned   YESNO CHECK (StockReturned IN (0,1) OR StockReturned IS NULL),
    CustomerID      INTEGER
        CHECK (typeof(CustomerID) IN ('integer','null') AND CustomerID BETWEEN -2147483648 AND 2147483647),
    PaymentMethod   TEXT COLLATE NOCASE CHECK (length(PaymentMethod) <= 255),
    Paid            YESNO CHECK (Paid IN (0,1) OR Paid IS NULL),
    WarrantyInvoice YESNO CHECK (WarrantyInvoice IN (0,1) OR WarrantyInvoice IS NULL),
    ShippedDate     DATETIME
        CHECK (ShippedDate IS NULL OR (typeof(ShippedDate) = 'text' AND ShippedDate GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')),
    Notes           TEXT COLLATE NOCASE, -- several lines: no width
    -- The secondary tax as the invoice panel showed it, currency-formatted text.
    Total2ndTax     TEXT COLLATE NOCASE CHECK (length(Total2ndTax) <= 255)
);
CREATE INDEX invoice_submitteddate ON invoice (SubmittedDate);
CREATE INDEX invoice_customerid ON invoice (CustomerID);
CREATE INDEX invoice_invoiceno ON invoice (InvoiceNo);

-- The number the next new invoice will show: one row.
CREATE TABLE NextInvoiceNo (
    invoiceno INTEGER
        CHECK (typeof(invoiceno) IN ('integer','null') AND invoiceno BETWEEN -2147483648 AND 2147483647)
);

-- Item and tax data are copies taken at the time of sale, so later catalogue changes leave
-- past invoices as they were.
CREATE TABLE InvoiceLine (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    InvoiceID         INTEGER
        CHECK (typeof(InvoiceID) IN ('integer','null') AND InvoiceID BETWEEN -2147483648 AND 2147483647),
    ItemID            INTEGER
        CHECK (typeof(ItemID) IN ('integer','null') AND ItemID BETWEEN -2147483648 AND 2147483647),
    Quantity          INTEGER
        CHECK (typeof(Quantity) IN ('integer','null') AND Quantity BETWEEN -2147483648 AND 2147483647),
    Amount            CURRENCY
        CHECK (typeof(Amount) IN ('integer','real','null') AND Amount BETWEEN -922337203685477.5808 AND 922337203685477.5807),
    Description       TEXT COLLATE NOCASE,
    Number            TEXT COLLATE NOCASE CHECK (length(Number) <= 255),
    Name              TEXT COLLATE NOCASE CHECK (length(Name) <= 255),
    TaxRateName       TEXT COLLATE NOCASE CHECK (length(TaxRateName) <= 255),
    TaxRatePercentage REAL CHECK (typeof(TaxRatePercentage) IN ('integer','real','null'))
);
-- Also serves the look-up of an invoice's line for an item (merging a second add).
CREATE INDEX invoiceline_invoiceid_itemid ON InvoiceLine (InvoiceID, ItemID);
-- The item delete guard and the sales chart count lines by item.
CREATE INDEX invoiceline_itemid ON InvoiceLine (ItemID);

-- Settings --------------------------------------------------------------------------------------

-- Exactly one row; every UPDATE of it has no WHERE clause.
CREATE TABLE settings (
    BusinessName             TEXT COLLATE NOCASE CHECK (length(BusinessName) <= 255),
    Address1                 TEXT COLLATE NOCASE CHECK (length(Address1) <= 255),
    Address2                 TEXT COLLATE NOCASE CHECK (length(Address2) <= 255),
    City                     TEXT COLLATE NOCASE CHECK (length(City) <= 255),
    State                    TEXT COLLATE NOCASE CHECK (length(State) <= 255),
    PostCode                 TEXT COLLATE NOCASE CHECK (length(PostCode) <= 255),
    Country                  TEXT COLLATE NOCASE CHECK (length(Country) <= 255),
    Phone                    TEXT COLLATE NOCASE CHECK (length(Phone) <= 255),
    Fax                      TEXT COLLATE NOCASE CHECK (length(Fax) <= 255),
    Email                    TEXT COLLATE NOCASE CHECK (length(Email) <= 255),
    Logofilename             TEXT COLLATE NOCASE, -- a full path: no width
    SecondaryTaxEnable       YESNO CHECK (SecondaryTaxEnable IN (0,1) OR SecondaryTaxEnable IS NULL),
    SecondaryTaxName         TEXT COLLATE NOCASE CHECK (length(SecondaryTaxName) <= 255),
    SecondaryTaxPercentage   REAL CHECK (typeof(SecondaryTaxPercentage) IN ('integer','real','null')),
    webbookingemail          TEXT COLLATE NOCASE CHECK (length(webbookingemail) <= 255),
    webbookingproviderindex  INTEGER
        CHECK (typeof(webbookingproviderindex) IN ('integer','null') AND webbookingproviderindex BETWEEN -32768 AND 32767),
    webbookingprovidercustom TEXT COLLATE NOCASE -- a URL: no width
);

-- Bookings (read only; the program never writes them) ----------------------------------------

-- Booking shares no column name but its key with customer, BookingSlip and Slip: the bookings
-- export joins the four and selects FirstName, boatname, IsYachtClubMember ... unqualified.
CREATE TABLE Booking (
    ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    customerid        INTEGER
        CHECK (typeof(customerid) IN ('integer','null') AND customerid BETWEEN -2147483648 AND 2147483647),
    noadults          INTEGER
        CHECK (typeof(noadults) IN ('integer','null') AND noadults BETWEEN -2147483648 AND 2147483647),
    nokids            INTEGER
        CHECK (typeof(nokids) IN ('integer','null') AND nokids BETWEEN -2147483648 AND 2147483647),
    FromDate          DATETIME
        CHECK (FromDate IS NULL OR (typeof(FromDate) = 'text' AND FromDate GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')),
    ToDate            DATETIME
        CHECK (ToDate IS NULL OR (typeof(ToDate) = 'text' AND ToDate GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')),
    CostPerNight      CURRENCY
        CHECK (typeof(CostPerNight) IN ('integer','real','null') AND CostPerNight BETWEEN -922337203685477.5808 AND 922337203685477.5807),
    OtherCharges      CURRENCY
        CHECK (typeof(OtherCharges) IN ('integer','real','null') AND OtherCharges BETWEEN -922337203685477.5808 AND 922337203685477.5807),
    SalesTax          CURRENCY
        CHECK (typeof(SalesTax) IN ('integer','real','null') AND SalesTax BETWEEN -922337203685477.5808 AND 922337203685477.5807),
    TotalPayable      CURRENCY
        CHECK (typeof(TotalPayable) IN ('integer','real','null') AND TotalPayable BETWEEN -922337203685477.5808 AND 922337203685477.5807),
    AmountPayed       CURRENCY
        CHECK (typeof(AmountPayed) IN ('integer','real','null') AND AmountPayed BETWEEN -922337203685477.5808 AND 922337203685477.5807),
    PaymentMethod     TEXT COLLATE NOCASE CHECK (length(PaymentMethod) <= 255),
    CreditCardNo      TEXT COLLATE NOCASE CHECK (length(CreditCardNo) <= 255),
    CreditCardExpiry  TEXT COLLATE NOCASE CHECK (length(CreditCardExpiry) <= 255),
    CreditCardType    TEXT COLLATE NOCASE CHECK (length(CreditCardType) <= 255),
    notes             TEXT COLLATE NOCASE,
    boatname          TEXT COLLATE NOCASE CHECK (length(boatname) <= 255),
    IsYachtClubMember YESNO CHECK (IsYachtClubMember IN (0,1) OR IsYachtClubMember IS NULL)
);
CREATE INDEX booking_customerid ON Booking (customerid);

CREATE TABLE Slip (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT COLLATE NOCASE CHECK (length(name) <= 255)
);

-- One row per booking and slip it occupies.
CREATE TABLE BookingSlip (
    bookingid INTEGER
        CHECK (typeof(bookingid) IN ('integer','null') AND bookingid BETWEEN -2147483648 AND 2147483647),
    slipid    INTEGER
        CHECK (typeof(slipid) IN ('integer','null') AND slipid BETWEEN -2147483648 AND 2147483647)
);
CREATE INDEX bookingslip_bookingid ON BookingSlip (bookingid);
CREATE INDEX bookingslip_slipid ON BookingSlip (slipid);

-- Delivered rows --------------------------------------------------------------------------------

-- Row 1 of category, subcategory, location, vendor and taxrate stands for "no value"; no list
-- shows it and nothing deletes it. The sentinel tax rate has 0 percent so untaxed items are
-- charged no tax.
INSERT INTO category (id, name) VALUES (1, 'N/A');
INSERT INTO subcategory (id, name, categoryid) VALUES (1, 'N/A', 1);
INSERT INTO warehouse (id, name) VALUES (1, 'Main Warehouse');
INSERT INTO location (id, name, warehouseid) VALUES (1, 'N/A', 1);
INSERT INTO vendor (ID, BusinessName) VALUES (1, 'N/A');
INSERT INTO taxrate (id, name, percentage) VALUES (1, 'N/A', 0);
-- The default price list; it can be renamed but never deleted.
INSERT INTO PriceList (id, name) VALUES (1, 'Retail');

INSERT INTO nextitemno (itemnumber) VALUES (1);
INSERT INTO NextInvoiceNo (invoiceno) VALUES (1);

-- Business details are left for the configuration wizard; an empty Logofilename means no logo.
INSERT INTO settings (BusinessName, Address1, Address2, City, State, PostCode, Country, Phone,
                      Fax, Email, Logofilename, SecondaryTaxEnable, SecondaryTaxName,
                      SecondaryTaxPercentage, webbookingemail, webbookingproviderindex,
                      webbookingprovidercustom)
VALUES ('', '', '', '', '', '', '', '', '', '', '', 0, '2nd Sales Tax', 10, '', 0, '');

COMMIT;
