<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
<context>
    <name>AboutBox</name>
    <message>
        <source>About %1</source>
        <translation>%1 के बारे में</translation>
    </message>
    <message>
        <source>%1 logo</source>
        <translation>%1 लोगो</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>संस्करण %1</translation>
    </message>
    <message>
        <source>Qt version:</source>
        <translation>Qt संस्करण:</translation>
    </message>
    <message>
        <source>Backend address:</source>
        <translation>सर्वर का पता:</translation>
    </message>
    <message>
        <source>not set (PARTY_BASE_URL or --base-url)</source>
        <translation>सेट नहीं है (PARTY_BASE_URL या --base-url)</translation>
    </message>
    <message>
        <source>Licences and third-party notice</source>
        <translation>लाइसेंस और तृतीय-पक्ष सूचना</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>बंद करें</translation>
    </message>
</context>
<context>
    <name>AddFranchiseState</name>
    <message>
        <source>⚠️ Please select all required images</source>
        <translation>⚠️ कृपया सभी ज़रूरी तस्वीरें चुनें</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>✅ Party registered successfully</source>
        <translation>✅ पार्टी का रजिस्ट्रेशन हो गया</translation>
    </message>
    <message>
        <source>Error: the answer&apos;s message is not text</source>
        <translation>त्रुटि: जवाब का संदेश टेक्स्ट नहीं है</translation>
    </message>
    <message>
        <source>Registration failed</source>
        <translation>रजिस्ट्रेशन नहीं हो सका</translation>
    </message>
</context>
<context>
    <name>AddPartyDetails</name>
    <message>
        <source>Your Party Details</source>
        <translation>आपकी पार्टी का विवरण</translation>
    </message>
    <message>
        <source>Party Details</source>
        <translation>पार्टी विवरण</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>सेव करें</translation>
    </message>
</context>
<context>
    <name>AddPartyDetailsState</name>
    <message>
        <source>Network Error</source>
        <translation>नेटवर्क त्रुटि</translation>
    </message>
    <message>
        <source>Saved Successfully</source>
        <translation>सेव हो गया</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>त्रुटि</translation>
    </message>
</context>
<context>
    <name>AddSubFranchise</name>
    <message>
        <source>Party Name</source>
        <translation>पार्टी का नाम</translation>
    </message>
    <message>
        <source>Party Code</source>
        <translation>पार्टी कोड</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>पता</translation>
    </message>
    <message>
        <source>City</source>
        <translation>शहर</translation>
    </message>
    <message>
        <source>State</source>
        <translation>राज्य</translation>
    </message>
    <message>
        <source>Pincode</source>
        <translation>पिनकोड</translation>
    </message>
    <message>
        <source>GST Number</source>
        <translation>GST नंबर</translation>
    </message>
    <message>
        <source>Mobile Number</source>
        <translation>मोबाइल नंबर</translation>
    </message>
    <message>
        <source>Contact Person</source>
        <translation>संपर्क व्यक्ति</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>पासवर्ड</translation>
    </message>
    <message>
        <source>Add Sub Party</source>
        <translation>सब पार्टी जोड़ें</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>लोगो</translation>
    </message>
</context>
<context>
    <name>AddSubFranchiseState</name>
    <message>
        <source>Enter %1</source>
        <translation>%1 दर्ज करें</translation>
    </message>
    <message>
        <source>⚠ Please select logo</source>
        <translation>⚠ कृपया लोगो चुनें</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>कुछ गड़बड़ हो गई</translation>
    </message>
</context>
<context>
    <name>AdminAmount</name>
    <message>
        <source>Kivora Points</source>
        <translation>Kivora पॉइंट्स</translation>
    </message>
    <message>
        <source>Sr.</source>
        <translation>क्र.</translation>
    </message>
    <message>
        <source>Receive Points</source>
        <translation>प्राप्त पॉइंट्स</translation>
    </message>
    <message>
        <source>Withdraw Points</source>
        <translation>निकाले गए पॉइंट्स</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>तारीख</translation>
    </message>
    <message>
        <source>Download PDF</source>
        <translation>PDF डाउनलोड करें</translation>
    </message>
    <message>
        <source>No Transaction History</source>
        <translation>कोई लेन-देन नहीं</translation>
    </message>
    <message>
        <source>Pull down to refresh</source>
        <translation>रीफ़्रेश करने के लिए नीचे खींचें</translation>
    </message>
    <message>
        <source>Total Receive</source>
        <translation>कुल प्राप्त</translation>
    </message>
    <message>
        <source>Total Withdraw</source>
        <translation>कुल निकासी</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>उपलब्ध</translation>
    </message>
    <message>
        <source>Transaction History</source>
        <translation>लेन-देन का इतिहास</translation>
    </message>
</context>
<context>
    <name>AdminAmountState</name>
    <message>
        <source>🚨 CRITICAL: Account Limit Exceeded</source>
        <translation>🚨 गंभीर: खाते की सीमा पार हो गई</translation>
    </message>
    <message>
        <source>Your amount limit of ₹50,000 has been exceeded. Your account has been temporarily closed. It will be reactivated once the payment is cleared.</source>
        <translation>आपकी ₹50,000 की राशि सीमा पार हो गई है। आपका खाता अस्थायी रूप से बंद कर दिया गया है। भुगतान होते ही इसे फिर से चालू कर दिया जाएगा।</translation>
    </message>
    <message>
        <source>⚠️ Approaching Premium Category Limit</source>
        <translation>⚠️ प्रीमियम श्रेणी की सीमा के क़रीब</translation>
    </message>
    <message>
        <source>You are approaching the Premium Category limit of ₹50,000. Your party will be closed when you reach ₹50,000. Please take necessary action.</source>
        <translation>आप प्रीमियम श्रेणी की ₹50,000 की सीमा के क़रीब हैं। ₹50,000 पर पहुँचते ही आपकी पार्टी बंद हो जाएगी। कृपया ज़रूरी कदम उठाएँ।</translation>
    </message>
    <message>
        <source>🚨 General Category Limit Reached</source>
        <translation>🚨 जनरल श्रेणी की सीमा पूरी हो गई</translation>
    </message>
    <message>
        <source>You have reached the maximum limit of ₹25,000 for General Category. Your party has been temporarily closed. It will be reactivated once the payment is cleared.</source>
        <translation>आप जनरल श्रेणी की ₹25,000 की अधिकतम सीमा पर पहुँच गए हैं। आपकी पार्टी अस्थायी रूप से बंद कर दी गई है। भुगतान होते ही इसे फिर से चालू कर दिया जाएगा।</translation>
    </message>
    <message>
        <source>⚠️ Approaching General Category Limit</source>
        <translation>⚠️ जनरल श्रेणी की सीमा के क़रीब</translation>
    </message>
    <message>
        <source>You are approaching the General Category limit of ₹25,000. Your party will be closed when you reach ₹25,000. Please plan accordingly.</source>
        <translation>आप जनरल श्रेणी की ₹25,000 की सीमा के क़रीब हैं। ₹25,000 पर पहुँचते ही आपकी पार्टी बंद हो जाएगी। कृपया उसी हिसाब से योजना बनाएँ।</translation>
    </message>
</context>
<context>
    <name>AdminOfferState</name>
    <message>
        <source>Offer added successfully</source>
        <translation>ऑफ़र जुड़ गया</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>कुछ गड़बड़ हो गई</translation>
    </message>
</context>
<context>
    <name>AllUser</name>
    <message>
        <source>Unknown</source>
        <translation>अज्ञात</translation>
    </message>
    <message>
        <source>Add Purchase, %1</source>
        <translation>ख़रीद जोड़ें, %1</translation>
    </message>
    <message>
        <source>USER NAME</source>
        <translation>ग्राहक का नाम</translation>
    </message>
    <message>
        <source>MOBILE</source>
        <translation>मोबाइल</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>ACTIONS</source>
        <translation>कार्रवाई</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>जोड़ें</translation>
    </message>
    <message>
        <source>All Users</source>
        <translation>सभी ग्राहक</translation>
    </message>
    <message>
        <source>All Registered Users</source>
        <translation>सभी रजिस्टर्ड ग्राहक</translation>
    </message>
    <message>
        <source>Search by name or mobile...</source>
        <translation>नाम या मोबाइल से खोजें...</translation>
    </message>
    <message>
        <source>Please search by name or mobile to see user data</source>
        <translation>ग्राहक की जानकारी देखने के लिए नाम या मोबाइल से खोजें</translation>
    </message>
    <message>
        <source>No Users Found</source>
        <translation>कोई ग्राहक नहीं मिला</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>ग्राहक</translation>
    </message>
    <message>
        <source>Add Purchase</source>
        <translation>ख़रीद जोड़ें</translation>
    </message>
</context>
<context>
    <name>Api</name>
    <message>
        <source>Invalid backend address: %1</source>
        <translation>सर्वर का पता ग़लत है: %1</translation>
    </message>
    <message>
        <source>The backend must be reached over https: %1</source>
        <translation>सर्वर से https पर ही जुड़ना होगा: %1</translation>
    </message>
    <message>
        <source>No backend address is set (PARTY_BASE_URL)</source>
        <translation>सर्वर का पता सेट नहीं है (PARTY_BASE_URL)</translation>
    </message>
    <message>
        <source>Your session has ended. Please log in again.</source>
        <translation>आपका सत्र समाप्त हो गया है। कृपया फिर से लॉग इन करें।</translation>
    </message>
    <message>
        <source>Pictures are only shown from the backend</source>
        <translation>चित्र केवल सर्वर से ही दिखाए जाते हैं</translation>
    </message>
    <message>
        <source>Empty answer from server (HTTP %1)</source>
        <translation>सर्वर से ख़ाली जवाब आया (HTTP %1)</translation>
    </message>
    <message>
        <source>Unreadable answer from server (HTTP %1): %2</source>
        <translation>सर्वर का जवाब पढ़ा नहीं जा सका (HTTP %1): %2</translation>
    </message>
    <message>
        <source>No answer from the server</source>
        <translation>सर्वर से कोई जवाब नहीं आया</translation>
    </message>
    <message>
        <source>Answer too large</source>
        <translation>जवाब बहुत बड़ा है</translation>
    </message>
    <message>
        <source>Request cancelled</source>
        <translation>अनुरोध रद्द हुआ</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 पढ़ा नहीं जा सका: %2</translation>
    </message>
</context>
<context>
    <name>AppMenu</name>
    <message>
        <source>Language</source>
        <translation>भाषा</translation>
    </message>
    <message>
        <source>About</source>
        <translation>परिचय</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>और विकल्प</translation>
    </message>
</context>
<context>
    <name>AppWindow</name>
    <message>
        <source>Party Franchise</source>
        <translation>Party Franchise</translation>
    </message>
</context>
<context>
    <name>BalanceSheet</name>
    <message>
        <source>Balance Sheet</source>
        <translation>बैलेंस शीट</translation>
    </message>
    <message>
        <source>TOTAL PARTY SALES</source>
        <translation>पार्टी की कुल बिक्री</translation>
    </message>
    <message>
        <source>Financial Balance Sheet</source>
        <translation>वित्तीय बैलेंस शीट</translation>
    </message>
    <message>
        <source>Total Received</source>
        <translation>कुल प्राप्त</translation>
    </message>
    <message>
        <source>Total Given</source>
        <translation>कुल दिया गया</translation>
    </message>
    <message>
        <source>Party Points Summary</source>
        <translation>पार्टी पॉइंट्स सारांश</translation>
    </message>
    <message>
        <source>User Points Analytics</source>
        <translation>ग्राहक पॉइंट्स विश्लेषण</translation>
    </message>
    <message>
        <source>Total Members</source>
        <translation>कुल सदस्य</translation>
    </message>
    <message>
        <source>Total Purchase</source>
        <translation>कुल ख़रीद</translation>
    </message>
    <message>
        <source>Member Points</source>
        <translation>सदस्य पॉइंट्स</translation>
    </message>
    <message>
        <source>Withdraw Points</source>
        <translation>निकाले गए पॉइंट्स</translation>
    </message>
    <message>
        <source>Available Points</source>
        <translation>उपलब्ध पॉइंट्स</translation>
    </message>
</context>
<context>
    <name>BarChartAxis</name>
    <message>
        <source>Scale: %1 to %2</source>
        <extracomment>The chart&apos;s value axis for screen readers: its lowest and highest values, such as ₹ 0 and ₹ 3,000</extracomment>
        <translation>पैमाना: %1 से %2</translation>
    </message>
</context>
<context>
    <name>CelebrationCard</name>
    <message>
        <source>Unknown</source>
        <translation>अज्ञात</translation>
    </message>
    <message>
        <source>Mobile: %1</source>
        <translation>मोबाइल: %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>तारीख: %1</translation>
    </message>
    <message>
        <source>Send Greeting</source>
        <translation>शुभकामना भेजें</translation>
    </message>
    <message>
        <source>Send Greeting to %1</source>
        <translation>%1 को शुभकामना भेजें</translation>
    </message>
</context>
<context>
    <name>CelebrationList</name>
    <message>
        <source>Send to All</source>
        <translation>सभी को भेजें</translation>
    </message>
    <message>
        <source>No records for this period</source>
        <translation>इस अवधि का कोई रिकॉर्ड नहीं</translation>
    </message>
    <message>
        <source>Total: %1 Records</source>
        <translation>कुल: %1 रिकॉर्ड</translation>
    </message>
</context>
<context>
    <name>CelebrationScreen</name>
    <message>
        <source>Celebrations Dashboard</source>
        <translation>उत्सव डैशबोर्ड</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>अज्ञात</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>नाम</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>मोबाइल</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>तारीख</translation>
    </message>
    <message>
        <source>No celebrations found for this period</source>
        <translation>इस अवधि में कोई उत्सव नहीं मिला</translation>
    </message>
    <message>
        <source>Celebrations</source>
        <translation>उत्सव</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>आज</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>इस हफ़्ते</translation>
    </message>
    <message>
        <source>This Month</source>
        <translation>इस महीने</translation>
    </message>
    <message>
        <source>From Date</source>
        <translation>शुरू की तारीख</translation>
    </message>
    <message>
        <source>To Date</source>
        <translation>आख़िरी तारीख</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>रीफ़्रेश करें</translation>
    </message>
    <message>
        <source>Birthdays (%1)</source>
        <translation>जन्मदिन (%1)</translation>
    </message>
    <message>
        <source>Anniversaries (%1)</source>
        <translation>सालगिरह (%1)</translation>
    </message>
    <message>
        <source>Send Greeting</source>
        <translation>शुभकामना भेजें</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>भेजें</translation>
    </message>
    <message>
        <source>Bulk Greeting (%1 Users)</source>
        <translation>सामूहिक शुभकामना (%1 ग्राहक)</translation>
    </message>
    <message>
        <source>Send to All</source>
        <translation>सभी को भेजें</translation>
    </message>
</context>
<context>
    <name>CelebrationScreenState</name>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>Error: the answer&apos;s celebration lists are not lists</source>
        <translation>त्रुटि: जवाब में उत्सवों की सूचियाँ सही नहीं हैं</translation>
    </message>
    <message>
        <source>Failed to fetch data</source>
        <translation>जानकारी नहीं मिल सकी</translation>
    </message>
    <message>
        <source>Error sending greeting: %1</source>
        <translation>शुभकामना भेजने में त्रुटि: %1</translation>
    </message>
    <message>
        <source>Greeting sent successfully! 🎉</source>
        <translation>शुभकामना भेज दी गई! 🎉</translation>
    </message>
    <message>
        <source>Failed to send greeting</source>
        <translation>शुभकामना नहीं भेजी जा सकी</translation>
    </message>
    <message>
        <source>Completed with some errors: a record is not an object: %1</source>
        <translation>कुछ त्रुटियों के साथ पूरा हुआ: एक रिकॉर्ड सही नहीं है: %1</translation>
    </message>
    <message>
        <source>Greetings sent successfully to %1 users! 🎊</source>
        <translation>%1 ग्राहकों को शुभकामनाएँ भेज दी गईं! 🎊</translation>
    </message>
</context>
<context>
    <name>Destinations</name>
    <message>
        <source>Dashboard</source>
        <translation>डैशबोर्ड</translation>
    </message>
    <message>
        <source>Sell Manualy</source>
        <translation>हाथ से बिक्री</translation>
    </message>
    <message>
        <source>Sell By QR Code</source>
        <translation>QR कोड से बिक्री</translation>
    </message>
    <message>
        <source>Our Sales History</source>
        <translation>हमारी बिक्री का इतिहास</translation>
    </message>
    <message>
        <source>Active Offer</source>
        <translation>चालू ऑफ़र</translation>
    </message>
    <message>
        <source>Kivora Offer</source>
        <translation>Kivora ऑफ़र</translation>
    </message>
    <message>
        <source>Sub Party</source>
        <translation>सब पार्टी</translation>
    </message>
    <message>
        <source>Customer Wallet</source>
        <translation>ग्राहक वॉलेट</translation>
    </message>
    <message>
        <source>Kivora Points</source>
        <translation>Kivora पॉइंट्स</translation>
    </message>
    <message>
        <source>Balance Sheet</source>
        <translation>बैलेंस शीट</translation>
    </message>
    <message>
        <source>Sales Report</source>
        <translation>बिक्री रिपोर्ट</translation>
    </message>
    <message>
        <source>Celebrations</source>
        <translation>उत्सव</translation>
    </message>
    <message>
        <source>Send Notification</source>
        <translation>सूचना भेजें</translation>
    </message>
    <message>
        <source>Party Details</source>
        <translation>पार्टी विवरण</translation>
    </message>
    <message>
        <source>Party Profile</source>
        <translation>पार्टी प्रोफ़ाइल</translation>
    </message>
</context>
<context>
    <name>ForgotPassword</name>
    <message>
        <source>Change Password</source>
        <translation>पासवर्ड बदलें</translation>
    </message>
    <message>
        <source>Mobile Number</source>
        <translation>मोबाइल नंबर</translation>
    </message>
    <message>
        <source>Your Mobile Number</source>
        <translation>आपका मोबाइल नंबर</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>केवल पढ़ने के लिए</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>नया पासवर्ड</translation>
    </message>
    <message>
        <source>Enter new password</source>
        <translation>नया पासवर्ड डालें</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>पासवर्ड की पुष्टि करें</translation>
    </message>
    <message>
        <source>Re-enter new password</source>
        <translation>नया पासवर्ड फिर से डालें</translation>
    </message>
</context>
<context>
    <name>ForgotPasswordState</name>
    <message>
        <source>All fields are required</source>
        <translation>सभी फ़ील्ड भरना ज़रूरी है</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>पासवर्ड मेल नहीं खाते</translation>
    </message>
    <message>
        <source>Password Updated Successfully</source>
        <translation>पासवर्ड बदल दिया गया</translation>
    </message>
</context>
<context>
    <name>FormField</name>
    <message>
        <source>Hide password</source>
        <translation>पासवर्ड छिपाएँ</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>पासवर्ड दिखाएँ</translation>
    </message>
</context>
<context>
    <name>FranchiseFP</name>
    <message>
        <source>Send OTP</source>
        <translation>OTP भेजें</translation>
    </message>
    <message>
        <source>Verify OTP</source>
        <translation>OTP जाँचें</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>पासवर्ड भूल गए</translation>
    </message>
    <message>
        <source>Email &amp; Mobile Verification</source>
        <translation>ईमेल और मोबाइल सत्यापन</translation>
    </message>
    <message>
        <source>Enter Email</source>
        <translation>ईमेल डालें</translation>
    </message>
    <message>
        <source>Enter Registered Mobile Number</source>
        <translation>रजिस्टर्ड मोबाइल नंबर डालें</translation>
    </message>
    <message>
        <source>Enter OTP</source>
        <translation>OTP डालें</translation>
    </message>
    <message>
        <source>Didn&apos;t receive OTP?</source>
        <translation>OTP नहीं मिला?</translation>
    </message>
    <message>
        <source>Resend OTP</source>
        <translation>OTP फिर से भेजें</translation>
    </message>
    <message>
        <source>Resend in %1 sec</source>
        <translation>%1 सेकंड में फिर से भेजें</translation>
    </message>
</context>
<context>
    <name>FranchiseOffer</name>
    <message>
        <source>All Offers</source>
        <translation>सभी ऑफ़र</translation>
    </message>
    <message>
        <source>Add New Offer</source>
        <translation>नया ऑफ़र जोड़ें</translation>
    </message>
    <message>
        <source>No Offers Available</source>
        <translation>कोई ऑफ़र नहीं है</translation>
    </message>
    <message>
        <source>Create your first offer to get started</source>
        <translation>शुरू करने के लिए अपना पहला ऑफ़र बनाएँ</translation>
    </message>
    <message>
        <source>Create Offer</source>
        <translation>ऑफ़र बनाएँ</translation>
    </message>
    <message>
        <source>No Title</source>
        <translation>कोई शीर्षक नहीं</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>और विकल्प</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>हटाएँ</translation>
    </message>
    <message>
        <source>Offer Video Available</source>
        <translation>ऑफ़र का वीडियो उपलब्ध है</translation>
    </message>
    <message>
        <source>Video URL:</source>
        <translation>वीडियो URL:</translation>
    </message>
    <message>
        <source>Video URL</source>
        <translation>वीडियो URL</translation>
    </message>
    <message>
        <source>Copy the URL and paste in browser to watch video</source>
        <translation>वीडियो देखने के लिए URL कॉपी करके ब्राउज़र में पेस्ट करें</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>छूट</translation>
    </message>
    <message>
        <source>Min Purchase</source>
        <translation>न्यूनतम ख़रीद</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>स्थिति</translation>
    </message>
    <message>
        <source>Valid: %1 to %2</source>
        <translation>मान्य: %1 से %2 तक</translation>
    </message>
    <message>
        <source>Delete Offer?</source>
        <translation>ऑफ़र हटाएँ?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>क्या आप सच में &apos;%1&apos; हटाना चाहते हैं?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>कॉपी हो गया!</translation>
    </message>
    <message>
        <source>Video URL copied to clipboard</source>
        <translation>वीडियो URL कॉपी हो गया</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>त्रुटि</translation>
    </message>
    <message>
        <source>Failed to copy URL</source>
        <translation>URL कॉपी नहीं हो सका</translation>
    </message>
</context>
<context>
    <name>FranchiseOfferCreate</name>
    <message>
        <source>Create Offer</source>
        <translation>ऑफ़र बनाएँ</translation>
    </message>
    <message>
        <source>Offer Title</source>
        <translation>ऑफ़र का शीर्षक</translation>
    </message>
    <message>
        <source>Discount Value</source>
        <translation>छूट की राशि</translation>
    </message>
    <message>
        <source>Minimum Purchase</source>
        <translation>न्यूनतम ख़रीद</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>तस्वीर</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>वीडियो</translation>
    </message>
    <message>
        <source>Add Offer</source>
        <translation>ऑफ़र जोड़ें</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>शुरू होने की तारीख</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>ख़त्म होने की तारीख</translation>
    </message>
    <message>
        <source>Video selected</source>
        <translation>वीडियो चुना गया</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>विवरण</translation>
    </message>
    <message>
        <source>Tap to select image</source>
        <translation>तस्वीर चुनने के लिए दबाएँ</translation>
    </message>
    <message>
        <source>Tap to select Video</source>
        <translation>वीडियो चुनने के लिए दबाएँ</translation>
    </message>
    <message>
        <source>Confirm Offer</source>
        <translation>ऑफ़र की पुष्टि करें</translation>
    </message>
    <message>
        <source>Once you confirm, this offer cannot be edited.</source>
        <translation>पुष्टि के बाद यह ऑफ़र बदला नहीं जा सकेगा।</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>पुष्टि करें</translation>
    </message>
</context>
<context>
    <name>FranchiseOfferState</name>
    <message>
        <source>❌ Error</source>
        <translation>❌ त्रुटि</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>❌ Server Error</source>
        <translation>❌ सर्वर त्रुटि</translation>
    </message>
    <message>
        <source>Failed to delete offer</source>
        <translation>ऑफ़र नहीं हटाया जा सका</translation>
    </message>
    <message>
        <source>✅ Success</source>
        <translation>✅ सफल</translation>
    </message>
    <message>
        <source>Offer deleted successfully</source>
        <translation>ऑफ़र हटा दिया गया</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>अज्ञात</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>आने वाला</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>समाप्त</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>चालू</translation>
    </message>
</context>
<context>
    <name>FranchiseProfile</name>
    <message>
        <source>N/A</source>
        <translation>उपलब्ध नहीं</translation>
    </message>
    <message>
        <source>Party Profile</source>
        <translation>पार्टी प्रोफ़ाइल</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>लॉग आउट</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>लोगो</translation>
    </message>
    <message>
        <source>Basic Information</source>
        <translation>बुनियादी जानकारी</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>पासवर्ड रीसेट करें</translation>
    </message>
    <message>
        <source>Wallet Balance</source>
        <translation>वॉलेट बैलेंस</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>दस्तावेज़</translation>
    </message>
    <message>
        <source>No Profile Data Available</source>
        <translation>प्रोफ़ाइल की कोई जानकारी नहीं है</translation>
    </message>
    <message>
        <source>Franchise</source>
        <translation>फ़्रैंचाइज़</translation>
    </message>
    <message>
        <source>Code: %1</source>
        <translation>कोड: %1</translation>
    </message>
    <message>
        <source>Mobile: %1</source>
        <translation>मोबाइल: %1</translation>
    </message>
    <message>
        <source>No records found</source>
        <translation>कोई रिकॉर्ड नहीं मिला</translation>
    </message>
    <message>
        <source>View %1</source>
        <translation>%1 देखें</translation>
    </message>
</context>
<context>
    <name>FranchiseProfileState</name>
    <message>
        <source>Franchise Name</source>
        <translation>फ़्रैंचाइज़ का नाम</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>पता</translation>
    </message>
    <message>
        <source>City</source>
        <translation>शहर</translation>
    </message>
    <message>
        <source>State</source>
        <translation>राज्य</translation>
    </message>
    <message>
        <source>Pincode</source>
        <translation>पिनकोड</translation>
    </message>
    <message>
        <source>GST Number</source>
        <translation>GST नंबर</translation>
    </message>
    <message>
        <source>Person Name</source>
        <translation>व्यक्ति का नाम</translation>
    </message>
    <message>
        <source>PAN Number</source>
        <translation>PAN नंबर</translation>
    </message>
    <message>
        <source>Aadhar Number</source>
        <translation>Aadhaar नंबर</translation>
    </message>
    <message>
        <source>PAN Card</source>
        <translation>PAN कार्ड</translation>
    </message>
    <message>
        <source>Aadhar Card</source>
        <translation>Aadhaar कार्ड</translation>
    </message>
    <message>
        <source>%1 Points</source>
        <translation>%1 पॉइंट्स</translation>
    </message>
    <message>
        <source>Joined: -</source>
        <translation>जुड़े: -</translation>
    </message>
    <message>
        <source>Joined: %1</source>
        <translation>जुड़े: %1</translation>
    </message>
    <message>
        <source>Server error: %1</source>
        <translation>सर्वर त्रुटि: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>No data found</source>
        <translation>कोई जानकारी नहीं मिली</translation>
    </message>
    <message>
        <source>Error: &quot;franchise&quot; is not an object</source>
        <translation>त्रुटि: &quot;franchise&quot; सही रूप में नहीं है</translation>
    </message>
    <message>
        <source>Error: &quot;wallet&quot; is not a list</source>
        <translation>त्रुटि: &quot;wallet&quot; सूची नहीं है</translation>
    </message>
</context>
<context>
    <name>Franchisedashboard</name>
    <message>
        <source>Dashboard</source>
        <translation>डैशबोर्ड</translation>
    </message>
    <message>
        <source>Quick Actions</source>
        <translation>झटपट काम</translation>
    </message>
    <message>
        <source>Coming soon</source>
        <translation>जल्द आ रहा है</translation>
    </message>
</context>
<context>
    <name>GreetingDialog</name>
    <message>
        <source>Title</source>
        <translation>शीर्षक</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>संदेश</translation>
    </message>
    <message>
        <source>Image (Optional)</source>
        <translation>तस्वीर (वैकल्पिक)</translation>
    </message>
    <message>
        <source>Add Image (Optional)</source>
        <translation>तस्वीर जोड़ें (वैकल्पिक)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
</context>
<context>
    <name>KivoraOffer</name>
    <message>
        <source>Kivora Offers</source>
        <translation>Kivora ऑफ़र</translation>
    </message>
    <message>
        <source>No Kivora Offers Available</source>
        <translation>कोई Kivora ऑफ़र नहीं है</translation>
    </message>
    <message>
        <source>No Title</source>
        <translation>कोई शीर्षक नहीं</translation>
    </message>
    <message>
        <source>Image not available</source>
        <translation>तस्वीर उपलब्ध नहीं</translation>
    </message>
    <message>
        <source>Video Link</source>
        <translation>वीडियो लिंक</translation>
    </message>
    <message>
        <source>Copy this URL to watch video:</source>
        <translation>वीडियो देखने के लिए यह URL कॉपी करें:</translation>
    </message>
    <message>
        <source>Video link</source>
        <translation>वीडियो लिंक</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>शुरू होने की तारीख</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>ख़त्म होने की तारीख</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>बनाया गया</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>कॉपी हो गया!</translation>
    </message>
    <message>
        <source>Video link copied to clipboard</source>
        <translation>वीडियो लिंक कॉपी हो गया</translation>
    </message>
</context>
<context>
    <name>LanguageDialog</name>
    <message>
        <source>Language</source>
        <translation>भाषा</translation>
    </message>
    <message>
        <source>The chosen language applies the next time the program starts.</source>
        <translation>चुनी गई भाषा प्रोग्राम के अगली बार शुरू होने पर लागू होगी।</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>सेव करें</translation>
    </message>
</context>
<context>
    <name>ListExport</name>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV फ़ाइलें (*.csv);;सभी फ़ाइलें (*)</translation>
    </message>
    <message>
        <source>Exporting %1</source>
        <translation>%1 एक्सपोर्ट हो रहा है</translation>
    </message>
    <message>
        <source>Export cancelled: nothing was saved</source>
        <translation>एक्सपोर्ट रद्द: कुछ भी सेव नहीं हुआ</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 सेव नहीं हो सका: %2</translation>
    </message>
    <message>
        <source>Saved %1 row to %2</source>
        <translation>%1 पंक्ति %2 में सेव हुई</translation>
    </message>
    <message>
        <source>Saved %1 rows to %2</source>
        <translation>%1 पंक्तियाँ %2 में सेव हुईं</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV एक्सपोर्ट करें</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
    <message>
        <source>Could not prepare the print</source>
        <translation>प्रिंट तैयार नहीं हो सका</translation>
    </message>
    <message>
        <source>Preparing %1 for print</source>
        <translation>%1 प्रिंट के लिए तैयार हो रहा है</translation>
    </message>
    <message>
        <source>Print cancelled</source>
        <translation>प्रिंट रद्द हुआ</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>प्रिंट करें</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>Kivora Party logo</source>
        <translation>Kivora Party लोगो</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>लॉगिन</translation>
    </message>
    <message>
        <source>Kivora Party</source>
        <translation>Kivora Party</translation>
    </message>
    <message>
        <source>Manage your business with ease</source>
        <translation>अपना कारोबार आसानी से संभालें</translation>
    </message>
    <message>
        <source>Welcome Back 👋</source>
        <translation>फिर से स्वागत है 👋</translation>
    </message>
    <message>
        <source>Login to your franchise account</source>
        <translation>अपने फ़्रैंचाइज़ खाते में लॉगिन करें</translation>
    </message>
    <message>
        <source>Mobile Number</source>
        <translation>मोबाइल नंबर</translation>
    </message>
    <message>
        <source>Enter 10 digit number</source>
        <translation>10 अंकों का नंबर डालें</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>पासवर्ड</translation>
    </message>
    <message>
        <source>Enter your password</source>
        <translation>अपना पासवर्ड डालें</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>पासवर्ड भूल गए?</translation>
    </message>
    <message>
        <source>Don&apos;t have an account? </source>
        <translation>खाता नहीं है? </translation>
    </message>
    <message>
        <source>Register Now</source>
        <translation>अभी रजिस्टर करें</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>भाषा</translation>
    </message>
</context>
<context>
    <name>LoginState</name>
    <message>
        <source>Invalid credentials</source>
        <translation>मोबाइल नंबर या पासवर्ड ग़लत है</translation>
    </message>
    <message>
        <source>Please enter mobile number</source>
        <translation>कृपया मोबाइल नंबर डालें</translation>
    </message>
    <message>
        <source>Enter valid 10-digit mobile number</source>
        <translation>सही 10 अंकों का मोबाइल नंबर डालें</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>कृपया पासवर्ड डालें</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters</source>
        <translation>पासवर्ड कम से कम 6 अक्षरों का होना चाहिए</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
</context>
<context>
    <name>NewPassword</name>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>नहीं हो सका</translation>
    </message>
</context>
<context>
    <name>OfferCard</name>
    <message>
        <source>Copy</source>
        <translation>कॉपी करें</translation>
    </message>
</context>
<context>
    <name>OfferCardList</name>
    <message>
        <source>Loading Offers...</source>
        <translation>ऑफ़र लोड हो रहे हैं...</translation>
    </message>
</context>
<context>
    <name>OurPurchase</name>
    <message>
        <source>Delete Purchase</source>
        <translation>ख़रीद हटाएँ</translation>
    </message>
    <message>
        <source>Bill No</source>
        <translation>बिल नंबर</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>ग्राहक का नाम</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>मोबाइल</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>राशि</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>तारीख</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>कार्रवाई</translation>
    </message>
    <message>
        <source>%1, Bill No %2</source>
        <translation>%1, बिल नंबर %2</translation>
    </message>
    <message>
        <source>🧾 Bill No: %1</source>
        <translation>🧾 बिल नंबर: %1</translation>
    </message>
    <message>
        <source>User Purchases</source>
        <translation>ग्राहकों की ख़रीद</translation>
    </message>
    <message>
        <source>Search by Bill No...</source>
        <translation>बिल नंबर से खोजें...</translation>
    </message>
    <message>
        <source>No Data Found</source>
        <translation>कोई जानकारी नहीं मिली</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>बिक्री</translation>
    </message>
    <message>
        <source>Total Sales</source>
        <translation>कुल बिक्री</translation>
    </message>
</context>
<context>
    <name>OurPurchaseState</name>
    <message>
        <source>Delete</source>
        <translation>हटाएँ</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this record?</source>
        <translation>क्या आप सच में यह रिकॉर्ड हटाना चाहते हैं?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>कुछ गड़बड़ हो गई</translation>
    </message>
    <message>
        <source>Delete failed</source>
        <translation>हटाया नहीं जा सका</translation>
    </message>
    <message>
        <source>Deleted successfully</source>
        <translation>हटा दिया गया</translation>
    </message>
</context>
<context>
    <name>Our_Users</name>
    <message>
        <source>Unknown</source>
        <translation>अज्ञात</translation>
    </message>
    <message>
        <source>Purchase, %1</source>
        <translation>ख़रीद, %1</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>ख़रीद</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>प्राप्त</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>उपलब्ध</translation>
    </message>
    <message>
        <source>Our Users</source>
        <translation>हमारे ग्राहक</translation>
    </message>
    <message>
        <source>Our Party Users</source>
        <translation>हमारी पार्टी के ग्राहक</translation>
    </message>
    <message>
        <source>Search by name or mobile...</source>
        <translation>नाम या मोबाइल से खोजें...</translation>
    </message>
    <message>
        <source>No Users Found</source>
        <translation>कोई ग्राहक नहीं मिला</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>ग्राहक</translation>
    </message>
    <message>
        <source>USER NAME</source>
        <translation>ग्राहक का नाम</translation>
    </message>
    <message>
        <source>MOBILE</source>
        <translation>मोबाइल</translation>
    </message>
    <message>
        <source>PURCHASE</source>
        <translation>ख़रीद</translation>
    </message>
    <message>
        <source>RECEIVE</source>
        <translation>प्राप्त</translation>
    </message>
    <message>
        <source>AVAILABLE</source>
        <translation>उपलब्ध</translation>
    </message>
    <message>
        <source>ACTIONS</source>
        <translation>कार्रवाई</translation>
    </message>
    <message>
        <source>Customer Wallet</source>
        <translation>ग्राहक वॉलेट</translation>
    </message>
    <message>
        <source>Customers</source>
        <translation>ग्राहक</translation>
    </message>
</context>
<context>
    <name>PartyDetailsForm</name>
    <message>
        <source>Established Year</source>
        <translation>स्थापना का वर्ष</translation>
    </message>
    <message>
        <source>No of Shops</source>
        <translation>दुकानों की संख्या</translation>
    </message>
    <message>
        <source>Business Info</source>
        <translation>कारोबार की जानकारी</translation>
    </message>
    <message>
        <source>Company Specialization</source>
        <translation>कंपनी की विशेषता</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>विवरण</translation>
    </message>
</context>
<context>
    <name>PartyOfferState</name>
    <message>
        <source>Error</source>
        <translation>त्रुटि</translation>
    </message>
    <message>
        <source>Failed to fetch offers</source>
        <translation>ऑफ़र नहीं मिल सके</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>कुछ गड़बड़ हो गई</translation>
    </message>
    <message>
        <source>Unreadable list of offers</source>
        <translation>ऑफ़र की सूची पढ़ी नहीं जा सकी</translation>
    </message>
</context>
<context>
    <name>PdfPrintDialog</name>
    <message>
        <source>Print preview: %1</source>
        <extracomment>The print preview window&apos;s title: %1 is what is printed, such as the list&apos;s title</extracomment>
        <translation>प्रिंट पूर्वावलोकन: %1</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>प्रिंट…</translation>
    </message>
    <message numerus="yes">
        <source>%n page</source>
        <translation>
            <numerusform>%n पेज</numerusform>
            <numerusform>%n पेज</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pages</source>
        <translation>
            <numerusform>%n पेज</numerusform>
            <numerusform>%n पेज</numerusform>
        </translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>पूर्वावलोकन</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF सेव करें</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>बंद करें</translation>
    </message>
    <message>
        <source>The printer could not be started</source>
        <translation>प्रिंटर शुरू नहीं हो सका</translation>
    </message>
    <message>
        <source>Printing page %1 of %2</source>
        <translation>%2 में से पेज %1 प्रिंट हो रहा है</translation>
    </message>
    <message>
        <source>Sent to the printer</source>
        <translation>प्रिंटर को भेज दिया गया</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF दस्तावेज़ (*.pdf)</translation>
    </message>
    <message>
        <source>Not saved: </source>
        <translation>सेव नहीं हुआ: </translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>सेव हो गया</translation>
    </message>
</context>
<context>
    <name>PrintService</name>
    <message>
        <source>No program on this computer opens PDF files: install a PDF viewer to print.</source>
        <translation>इस कंप्यूटर पर कोई प्रोग्राम PDF फ़ाइलें नहीं खोलता: प्रिंट करने के लिए कोई PDF व्यूअर इंस्टॉल करें।</translation>
    </message>
</context>
<context>
    <name>Pickers</name>
    <message>
        <source>Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)</source>
        <translation>तस्वीरें (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)</translation>
    </message>
    <message>
        <source>Videos (*.mov *.wmv *.mkv *.mp4 *.webm *.avi *.mpeg *.mpg)</source>
        <translation>वीडियो (*.mov *.wmv *.mkv *.mp4 *.webm *.avi *.mpeg *.mpg)</translation>
    </message>
    <message>
        <source>Choose a picture</source>
        <translation>तस्वीर चुनें</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>वीडियो चुनें</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>इस नाम से सेव करें</translation>
    </message>
    <message>
        <source>Choose a date</source>
        <translation>तारीख चुनें</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>तारीख</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>पिछला महीना</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>अगला महीना</translation>
    </message>
</context>
<context>
    <name>PictureField</name>
    <message>
        <source>Remove %1</source>
        <translation>%1 हटाएँ</translation>
    </message>
    <message>
        <source>Tap to upload %1</source>
        <translation>%1 अपलोड करने के लिए दबाएँ</translation>
    </message>
    <message>
        <source>Upload %1</source>
        <translation>%1 अपलोड करें</translation>
    </message>
</context>
<context>
    <name>PictureViewer</name>
    <message>
        <source>Zoom out</source>
        <translation>छोटा करें</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>बड़ा करें</translation>
    </message>
    <message>
        <source>Fit to screen</source>
        <translation>स्क्रीन के बराबर करें</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>बंद करें</translation>
    </message>
    <message>
        <source>Loading picture</source>
        <translation>तस्वीर लोड हो रही है</translation>
    </message>
    <message>
        <source>Unable to load image</source>
        <translation>तस्वीर लोड नहीं हो सकी</translation>
    </message>
</context>
<context>
    <name>Register</name>
    <message>
        <source>Upload %1</source>
        <translation>%1 अपलोड करें</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>कैमरा</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>गैलरी</translation>
    </message>
    <message>
        <source>No camera can be used on this computer. Choose a picture file instead.</source>
        <translation>इस कंप्यूटर पर कैमरा इस्तेमाल नहीं हो सकता। इसकी जगह तस्वीर की फ़ाइल चुनें।</translation>
    </message>
    <message>
        <source>Choose File</source>
        <translation>फ़ाइल चुनें</translation>
    </message>
    <message>
        <source>Party Name</source>
        <translation>पार्टी का नाम</translation>
    </message>
    <message>
        <source>Party Code</source>
        <translation>पार्टी कोड</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>नाम</translation>
    </message>
    <message>
        <source>Mobile Number</source>
        <translation>मोबाइल नंबर</translation>
    </message>
    <message>
        <source>Full Address</source>
        <translation>पूरा पता</translation>
    </message>
    <message>
        <source>City</source>
        <translation>शहर</translation>
    </message>
    <message>
        <source>State</source>
        <translation>राज्य</translation>
    </message>
    <message>
        <source>Pincode</source>
        <translation>पिनकोड</translation>
    </message>
    <message>
        <source>GST Number</source>
        <translation>GST नंबर</translation>
    </message>
    <message>
        <source>PAN Number</source>
        <translation>PAN नंबर</translation>
    </message>
    <message>
        <source>Aadhar Number</source>
        <translation>Aadhaar नंबर</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>पासवर्ड</translation>
    </message>
    <message>
        <source>Party Logo</source>
        <translation>पार्टी का लोगो</translation>
    </message>
    <message>
        <source>PAN Card Image</source>
        <translation>PAN कार्ड की तस्वीर</translation>
    </message>
    <message>
        <source>Aadhar Card Image</source>
        <translation>Aadhaar कार्ड की तस्वीर</translation>
    </message>
    <message>
        <source>Please enter %1</source>
        <translation>कृपया %1 दर्ज करें</translation>
    </message>
    <message>
        <source>Register Your Party</source>
        <translation>अपनी पार्टी रजिस्टर करें</translation>
    </message>
    <message>
        <source>Application logo</source>
        <translation>ऐप्लिकेशन का लोगो</translation>
    </message>
    <message>
        <source>Join the Party</source>
        <translation>पार्टी से जुड़ें</translation>
    </message>
    <message>
        <source>Enter your details to create a franchise account</source>
        <translation>फ़्रैंचाइज़ खाता बनाने के लिए अपना विवरण भरें</translation>
    </message>
    <message>
        <source>Enter %1</source>
        <translation>%1 दर्ज करें</translation>
    </message>
    <message>
        <source>JPG, PNG or JPEG</source>
        <translation>JPG, PNG या JPEG</translation>
    </message>
    <message>
        <source>I agree to the Terms &amp; Conditions and Privacy Policy</source>
        <translation>मैं नियम व शर्तों और गोपनीयता नीति से सहमत हूँ</translation>
    </message>
    <message>
        <source>I agree to the </source>
        <translation>मैं सहमत हूँ: </translation>
    </message>
    <message>
        <source>Terms &amp;&amp; Conditions</source>
        <translation>नियम &amp;&amp; शर्तें</translation>
    </message>
    <message>
        <source>Terms &amp; Conditions</source>
        <translation>नियम &amp; शर्तें</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>गोपनीयता नीति</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>खाता बनाएँ</translation>
    </message>
    <message>
        <source>Party Details</source>
        <translation>पार्टी विवरण</translation>
    </message>
    <message>
        <source>Contact Person</source>
        <translation>संपर्क व्यक्ति</translation>
    </message>
    <message>
        <source>Address Details</source>
        <translation>पते का विवरण</translation>
    </message>
    <message>
        <source>Business Documents</source>
        <translation>कारोबार के दस्तावेज़</translation>
    </message>
    <message>
        <source>Account Security</source>
        <translation>खाते की सुरक्षा</translation>
    </message>
    <message>
        <source>Complete Registration</source>
        <translation>रजिस्ट्रेशन पूरा करें</translation>
    </message>
    <message>
        <source> and </source>
        <translation> और </translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Sales on %1: %2</source>
        <extracomment>A bar of the sales chart, as a tooltip and a screen reader give it: %1 a day, %2 its sales in rupees</extracomment>
        <translation>%1 की बिक्री: %2</translation>
    </message>
    <message>
        <source>Sales in %1: %2</source>
        <extracomment>A bar of the sales chart, as a tooltip and a screen reader give it: %1 a month, %2 its sales in rupees</extracomment>
        <translation>%1 में बिक्री: %2</translation>
    </message>
    <message>
        <source>Sales Report</source>
        <translation>बिक्री रिपोर्ट</translation>
    </message>
    <message>
        <source>OVERALL REVENUE</source>
        <translation>कुल आमदनी</translation>
    </message>
    <message>
        <source>Total revenue generated through your franchise account.</source>
        <translation>आपके फ़्रैंचाइज़ खाते से हुई कुल आमदनी।</translation>
    </message>
    <message>
        <source>Sales Analytics</source>
        <translation>बिक्री विश्लेषण</translation>
    </message>
    <message>
        <source>Today&apos;s Sales</source>
        <translation>आज की बिक्री</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>इस हफ़्ते</translation>
    </message>
    <message>
        <source>This Month</source>
        <translation>इस महीने</translation>
    </message>
    <message>
        <source>This Year</source>
        <translation>इस साल</translation>
    </message>
    <message>
        <source>Failed to load data</source>
        <translation>जानकारी लोड नहीं हो सकी</translation>
    </message>
    <message>
        <source>Sales over time</source>
        <translation>समय के साथ बिक्री</translation>
    </message>
    <message>
        <source>Per day</source>
        <translation>रोज़ाना</translation>
    </message>
    <message>
        <source>Per month</source>
        <translation>महीनेवार</translation>
    </message>
    <message>
        <source>Show as table</source>
        <translation>तालिका में दिखाएँ</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>तारीख</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>बिक्री</translation>
    </message>
    <message>
        <source>Sales, %1</source>
        <translation>बिक्री, %1</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>मद</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>राशि</translation>
    </message>
</context>
<context>
    <name>ResetPassword</name>
    <message>
        <source>Update Password</source>
        <translation>पासवर्ड अपडेट करें</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>पासवर्ड रीसेट करें</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>नया पासवर्ड</translation>
    </message>
</context>
<context>
    <name>ResetPasswordState</name>
    <message>
        <source>Minimum 6 characters required</source>
        <translation>कम से कम 6 अक्षर ज़रूरी हैं</translation>
    </message>
    <message>
        <source>Password changed successfully</source>
        <translation>पासवर्ड बदल दिया गया</translation>
    </message>
</context>
<context>
    <name>Sales</name>
    <message>
        <source>General</source>
        <translation>जनरल</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>सिल्वर</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>गोल्ड</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>डायमंड</translation>
    </message>
</context>
<context>
    <name>ScanField</name>
    <message>
        <source>Scan QR Data here...</source>
        <translation>QR डेटा यहाँ स्कैन करें...</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search</source>
        <translation>खोजें</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>खोज साफ़ करें</translation>
    </message>
</context>
<context>
    <name>SellByQR</name>
    <message>
        <source>Sell by QR</source>
        <translation>QR से बिक्री</translation>
    </message>
    <message>
        <source>Sell by QR Code</source>
        <translation>QR कोड से बिक्री</translation>
    </message>
    <message>
        <source>Scan a customer&apos;s QR code to auto-fill the sale form</source>
        <translation>बिक्री फ़ॉर्म अपने-आप भरने के लिए ग्राहक का QR कोड स्कैन करें</translation>
    </message>
    <message>
        <source>QR Scanner</source>
        <translation>QR स्कैनर</translation>
    </message>
    <message>
        <source>Scan Again</source>
        <translation>फिर से स्कैन करें</translation>
    </message>
    <message>
        <source>Sale Details</source>
        <translation>बिक्री का विवरण</translation>
    </message>
    <message>
        <source>Camera scanning is only available on mobile devices.</source>
        <translation>कैमरे से स्कैन सिर्फ़ मोबाइल पर हो सकता है।</translation>
    </message>
    <message>
        <source>Please use a physical scanner or paste data below.</source>
        <translation>कृपया स्कैनर इस्तेमाल करें या डेटा नीचे पेस्ट करें।</translation>
    </message>
    <message>
        <source>QR Scanned Successfully!</source>
        <translation>QR स्कैन हो गया!</translation>
    </message>
    <message>
        <source>Form has been auto-filled</source>
        <translation>फ़ॉर्म अपने-आप भर गया है</translation>
    </message>
    <message>
        <source>Scan Successful!</source>
        <translation>स्कैन हो गया!</translation>
    </message>
    <message>
        <source>Submit Purchase</source>
        <translation>ख़रीद जमा करें</translation>
    </message>
    <message>
        <source>Contact Number</source>
        <translation>संपर्क नंबर</translation>
    </message>
    <message>
        <source>Bill Amount</source>
        <translation>बिल की राशि</translation>
    </message>
    <message>
        <source>Bill No</source>
        <translation>बिल नंबर</translation>
    </message>
    <message>
        <source>Party Code</source>
        <translation>पार्टी कोड</translation>
    </message>
    <message>
        <source>Buying Item</source>
        <translation>ख़रीदी गई चीज़</translation>
    </message>
    <message>
        <source>Submit Sale</source>
        <translation>बिक्री जमा करें</translation>
    </message>
</context>
<context>
    <name>SellByQRState</name>
    <message>
        <source>Party Code scanned: %1</source>
        <translation>पार्टी कोड स्कैन हुआ: %1</translation>
    </message>
    <message>
        <source>Form populated from QR ✅</source>
        <translation>QR से फ़ॉर्म भर गया ✅</translation>
    </message>
    <message>
        <source>All fields are required!</source>
        <translation>सभी फ़ील्ड भरना ज़रूरी है!</translation>
    </message>
    <message>
        <source>Invalid Bill Amount!</source>
        <translation>बिल की राशि ग़लत है!</translation>
    </message>
    <message>
        <source>Minimum amount for %1 is ₹%2</source>
        <translation>%1 के लिए न्यूनतम राशि ₹%2 है</translation>
    </message>
    <message>
        <source>Franchise ID missing. Please restart app.</source>
        <translation>फ़्रैंचाइज़ ID नहीं मिली। कृपया ऐप दोबारा शुरू करें।</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>Sale submitted successfully! 💰</source>
        <translation>बिक्री जमा हो गई! 💰</translation>
    </message>
    <message>
        <source>Failed to submit sale</source>
        <translation>बिक्री जमा नहीं हो सकी</translation>
    </message>
</context>
<context>
    <name>SendNotification</name>
    <message>
        <source>Send Notification</source>
        <translation>सूचना भेजें</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>मेन्यू</translation>
    </message>
    <message>
        <source>Side menu</source>
        <translation>साइड मेन्यू</translation>
    </message>
    <message>
        <source>Compose Notification</source>
        <translation>सूचना लिखें</translation>
    </message>
    <message>
        <source>Send a message to your users.</source>
        <translation>अपने ग्राहकों को संदेश भेजें।</translation>
    </message>
    <message>
        <source>Notification Title</source>
        <translation>सूचना का शीर्षक</translation>
    </message>
    <message>
        <source>Message Body</source>
        <translation>संदेश</translation>
    </message>
    <message>
        <source>Sending...</source>
        <translation>भेजा जा रहा है...</translation>
    </message>
</context>
<context>
    <name>SendNotificationState</name>
    <message>
        <source>Please fill all fields</source>
        <translation>कृपया सभी फ़ील्ड भरें</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>कुछ गड़बड़ हो गई</translation>
    </message>
    <message>
        <source>Notification sent successfully</source>
        <translation>सूचना भेज दी गई</translation>
    </message>
    <message>
        <source>Failed to send notification</source>
        <translation>सूचना नहीं भेजी जा सकी</translation>
    </message>
</context>
<context>
    <name>SideMenu</name>
    <message>
        <source>Loading...</source>
        <translation>लोड हो रहा है...</translation>
    </message>
    <message>
        <source>Side menu</source>
        <translation>साइड मेन्यू</translation>
    </message>
    <message>
        <source>Coming soon</source>
        <translation>जल्द आ रहा है</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>लॉग आउट</translation>
    </message>
    <message>
        <source>Kivora Party logo</source>
        <translation>Kivora Party लोगो</translation>
    </message>
    <message>
        <source>PARTY PANEL</source>
        <translation>पार्टी पैनल</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>चालू</translation>
    </message>
    <message>
        <source>Deactive</source>
        <translation>बंद</translation>
    </message>
    <message>
        <source>Party Status: %1</source>
        <translation>पार्टी की स्थिति: %1</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <translation>लोड हो रहा है</translation>
    </message>
</context>
<context>
    <name>SubFranchise</name>
    <message>
        <source>Sub Party</source>
        <translation>सब पार्टी</translation>
    </message>
    <message>
        <source>Add Sub Party</source>
        <translation>सब पार्टी जोड़ें</translation>
    </message>
    <message>
        <source>Sub Party Management</source>
        <translation>सब पार्टी प्रबंधन</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>नाम</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>कोड</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>पता</translation>
    </message>
    <message>
        <source>City</source>
        <translation>शहर</translation>
    </message>
    <message>
        <source>Pincode</source>
        <translation>पिनकोड</translation>
    </message>
    <message>
        <source>GST</source>
        <translation>GST</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>मोबाइल</translation>
    </message>
    <message>
        <source>No Sub Party Found</source>
        <translation>कोई सब पार्टी नहीं मिली</translation>
    </message>
    <message>
        <source>No logo available</source>
        <translation>कोई लोगो नहीं है</translation>
    </message>
    <message>
        <source>Franchise Logo</source>
        <translation>फ़्रैंचाइज़ का लोगो</translation>
    </message>
    <message>
        <source>Image not available</source>
        <translation>तस्वीर उपलब्ध नहीं</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>बंद करें</translation>
    </message>
</context>
<context>
    <name>SubFranchiseState</name>
    <message>
        <source>No Name</source>
        <translation>कोई नाम नहीं</translation>
    </message>
    <message>
        <source>Code: %1</source>
        <translation>कोड: %1</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>पता: %1</translation>
    </message>
    <message>
        <source>City: %1, %2</source>
        <translation>शहर: %1, %2</translation>
    </message>
    <message>
        <source>Pincode: %1</source>
        <translation>पिनकोड: %1</translation>
    </message>
    <message>
        <source>GST: %1</source>
        <translation>GST: %1</translation>
    </message>
    <message>
        <source>Mobile: %1</source>
        <translation>मोबाइल: %1</translation>
    </message>
    <message>
        <source>Error fetching data</source>
        <translation>जानकारी लाने में त्रुटि</translation>
    </message>
    <message>
        <source>No data found</source>
        <translation>कोई जानकारी नहीं मिली</translation>
    </message>
</context>
<context>
    <name>SubPartyCardView</name>
    <message>
        <source>View Logo</source>
        <translation>लोगो देखें</translation>
    </message>
    <message>
        <source>View Logo, %1</source>
        <translation>लोगो देखें, %1</translation>
    </message>
</context>
<context>
    <name>TablePrint</name>
    <message>
        <source>Printed %1</source>
        <translation>प्रिंट किया गया %1</translation>
    </message>
    <message>
        <source>1 row</source>
        <translation>1 पंक्ति</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 पंक्तियाँ</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>%2 में से पेज %1</translation>
    </message>
</context>
<context>
    <name>TermCondition</name>
    <message>
        <source>Terms &amp; Conditions</source>
        <translation>नियम &amp; शर्तें</translation>
    </message>
    <message>
        <source>DEFINITIONS</source>
        <translation>परिभाषाएँ</translation>
    </message>
    <message>
        <source>SOFTWARE USAGE AGREEMENT</source>
        <translation>सॉफ़्टवेयर उपयोग अनुबंध</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>वापस</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>और विकल्प</translation>
    </message>
</context>
<context>
    <name>UserPurchase</name>
    <message>
        <source>Purchase Now</source>
        <translation>अभी ख़रीदें</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>पूरा नाम</translation>
    </message>
    <message>
        <source>Contact Number</source>
        <translation>संपर्क नंबर</translation>
    </message>
    <message>
        <source>Bill Amount</source>
        <translation>बिल की राशि</translation>
    </message>
    <message>
        <source>Bill No</source>
        <translation>बिल नंबर</translation>
    </message>
    <message>
        <source>Party Code</source>
        <translation>पार्टी कोड</translation>
    </message>
    <message>
        <source>Paid Amount</source>
        <translation>चुकाई गई राशि</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>चीज़ चुनें</translation>
    </message>
    <message>
        <source>Buying Item</source>
        <translation>ख़रीदी गई चीज़</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>जमा करें</translation>
    </message>
    <message>
        <source>Confirm Purchase</source>
        <translation>ख़रीद की पुष्टि करें</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>नाम: %1</translation>
    </message>
    <message>
        <source>Mobile: %1</source>
        <translation>मोबाइल: %1</translation>
    </message>
    <message>
        <source>Bill Amount: ₹ %1</source>
        <translation>बिल की राशि: ₹ %1</translation>
    </message>
    <message>
        <source>Paid Amount: ₹ %1</source>
        <translation>चुकाई गई राशि: ₹ %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>पुष्टि करें</translation>
    </message>
</context>
<context>
    <name>UserPurchaseState</name>
    <message>
        <source>❌ Party Code is incorrect AND Paid Amount does not match Bill Amount</source>
        <translation>❌ पार्टी कोड ग़लत है और चुकाई गई राशि बिल की राशि से मेल नहीं खाती</translation>
    </message>
    <message>
        <source>❌ Party Code is incorrect</source>
        <translation>❌ पार्टी कोड ग़लत है</translation>
    </message>
    <message>
        <source>❌ Paid Amount must equal Bill Amount</source>
        <translation>❌ चुकाई गई राशि बिल की राशि के बराबर होनी चाहिए</translation>
    </message>
    <message>
        <source>Enter amount</source>
        <translation>राशि डालें</translation>
    </message>
    <message>
        <source>Invalid number</source>
        <translation>संख्या ग़लत है</translation>
    </message>
    <message>
        <source>Select item first</source>
        <translation>पहले चीज़ चुनें</translation>
    </message>
    <message>
        <source>Minimum %1 required</source>
        <translation>कम से कम %1 ज़रूरी</translation>
    </message>
    <message>
        <source>Enter Bill No</source>
        <translation>बिल नंबर डालें</translation>
    </message>
    <message>
        <source>Enter code</source>
        <translation>कोड डालें</translation>
    </message>
    <message>
        <source>Invalid code</source>
        <translation>कोड ग़लत है</translation>
    </message>
    <message>
        <source>Enter paid amount</source>
        <translation>चुकाई गई राशि डालें</translation>
    </message>
    <message>
        <source>Bill amount is empty or invalid</source>
        <translation>बिल की राशि ख़ाली या ग़लत है</translation>
    </message>
    <message>
        <source>Paid amount must equal Bill amount</source>
        <translation>चुकाई गई राशि बिल की राशि के बराबर होनी चाहिए</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>चीज़ चुनें</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>त्रुटि: %1</translation>
    </message>
    <message>
        <source>Purchase successful</source>
        <translation>ख़रीद हो गई</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>नहीं हो सका</translation>
    </message>
</context>
<context>
    <name>UserfpState</name>
    <message>
        <source>Enter email</source>
        <translation>ईमेल डालें</translation>
    </message>
    <message>
        <source>Enter valid mobile number</source>
        <translation>सही मोबाइल नंबर डालें</translation>
    </message>
    <message>
        <source>OTP sent to %1</source>
        <translation>OTP %1 पर भेजा गया</translation>
    </message>
    <message>
        <source>Failed to send OTP</source>
        <translation>OTP नहीं भेजा जा सका</translation>
    </message>
    <message>
        <source>Enter OTP</source>
        <translation>OTP डालें</translation>
    </message>
    <message>
        <source>Invalid or expired OTP</source>
        <translation>OTP ग़लत है या उसकी समय-सीमा ख़त्म हो गई</translation>
    </message>
</context>
<context>
    <name>WebPicture</name>
    <message>
        <source>Picture</source>
        <translation>तस्वीर</translation>
    </message>
</context>
<context>
    <name>salesseries</name>
    <message numerus="yes">
        <source>%n sale without a readable amount left out</source>
        <translation>
            <numerusform>पढ़ी न जा सकने वाली राशि की %n बिक्री छोड़ दी गई</numerusform>
            <numerusform>पढ़ी न जा सकने वाली राशि की %n बिक्री छोड़ दी गई</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sales without a readable amount left out</source>
        <translation>
            <numerusform>पढ़ी न जा सकने वाली राशि की %n बिक्री छोड़ दी गई</numerusform>
            <numerusform>पढ़ी न जा सकने वाली राशि की %n बिक्रियाँ छोड़ दी गईं</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sale dated after today left out</source>
        <translation>
            <numerusform>आज के बाद की तारीख़ वाली %n बिक्री छोड़ दी गई</numerusform>
            <numerusform>आज के बाद की तारीख़ वाली %n बिक्री छोड़ दी गई</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sales dated after today left out</source>
        <translation>
            <numerusform>आज के बाद की तारीख़ वाली %n बिक्री छोड़ दी गई</numerusform>
            <numerusform>आज के बाद की तारीख़ वाली %n बिक्रियाँ छोड़ दी गईं</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>shortcuthint</name>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A control&apos;s tooltip: %1 is its name, %2 its key, such as Ctrl+E</extracomment>
        <translation>%1 (%2)</translation>
    </message>
</context>
</TS>
